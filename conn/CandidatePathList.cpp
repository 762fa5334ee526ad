#include "conn/CandidatePathList.h"

#include <algorithm>
#include <utility>

#include "cmn/VeskLog.h"

namespace veskl {

const std::string CandidatePathList::CLASS = "veskl::CandidatePathList";

namespace {

using Slot = std::vector<std::unique_ptr<CandidatePath>>::iterator;

// Ranges up to this size are left to the insertion pass.
constexpr std::ptrdiff_t PARTITION_THRESHOLD = 16;

int priorityAt(Slot slot) { return (*slot)->getPriority(); }

bool lowerPriority(const std::unique_ptr<CandidatePath>& a, const std::unique_ptr<CandidatePath>& b) {
  return CandidatePathList::comparePriority(a.get(), b.get());
}

int medianOf(int a, int b, int c) {
  if (a < b) {
    if (b < c) return b;
    return a < c ? c : a;
  }
  if (a < c) return a;
  return b < c ? c : b;
}

int floorLog2(std::ptrdiff_t n) {
  int log = 0;
  while (n > 1) {
    n >>= 1;
    ++log;
  }
  return log;
}

// Unguarded: the pivot is the priority of a candidate of the range, which stops both scans.
Slot partitionAround(Slot front, Slot back, int pivot) {
  for (;;) {
    while (priorityAt(front) < pivot) ++front;
    --back;
    while (pivot < priorityAt(back)) --back;
    if (!(front < back)) return front;
    std::iter_swap(front, back);
    ++front;
  }
}

void partitionPhase(Slot first, Slot last, int budget) {
  while (last - first > PARTITION_THRESHOLD) {
    if (budget == 0) {
      std::make_heap(first, last, lowerPriority);
      std::sort_heap(first, last, lowerPriority);
      return;
    }
    --budget;
    const int pivot = medianOf(priorityAt(first), priorityAt(first + (last - first) / 2), priorityAt(last - 1));
    const Slot split = partitionAround(first, last, pivot);
    partitionPhase(split, last, budget);
    last = split;
  }
}

// Each candidate moves towards the front past every neighbour of strictly higher priority.
void insertionPhase(Slot first, Slot last) {
  for (Slot next = first + 1; next < last; ++next) {
    std::unique_ptr<CandidatePath> moving = std::move(*next);
    Slot hole = next;
    while (hole != first && lowerPriority(moving, *(hole - 1))) {
      *hole = std::move(*(hole - 1));
      --hole;
    }
    *hole = std::move(moving);
  }
}

void sortByPriority(std::vector<std::unique_ptr<CandidatePath>>* candidates) {
  const Slot first = candidates->begin();
  const Slot last = candidates->end();
  if (last - first < 2) return;
  partitionPhase(first, last, 2 * floorLog2(last - first));
  insertionPhase(first, last);
}

}  // namespace

void CandidatePathList::addCandidatePath(std::unique_ptr<CandidatePath> candidate,
                                         std::vector<DestinationEntry*> /*destinations*/) {
  if (candidate == nullptr) return;
  candidates.push_back(std::move(candidate));
  sortByPriority(&candidates);
  cursor = 0;
}

CandidatePath* CandidatePathList::getFirstCandidatePath() {
  static const std::string METHOD = "getFirstCandidatePath()";
  VESK_ENTRY(CLASS, METHOD);
  cursor = 0;
  VESK_EXIT(CLASS, METHOD);
  return getNextCandidatePath();
}

CandidatePath* CandidatePathList::getNextCandidatePath() {
  if (cursor >= candidates.size()) return nullptr;
  return candidates[cursor++].get();
}

bool CandidatePathList::comparePriority(const CandidatePath* a, const CandidatePath* b) {
  return a->getPriority() < b->getPriority();
}

std::string CandidatePathList::toString() const {
  std::string text = "\n=== CandidatePathList " + std::string(47, '=') +
                     "\n Candidate paths....: " + std::to_string(candidates.size());
  for (const auto& candidate : candidates) text += candidate->toString();
  return text;
}

}  // namespace veskl
