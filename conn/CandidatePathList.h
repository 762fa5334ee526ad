// The candidate paths chosen for one request, owned by the list and kept in ascending order of
// priority, with a read cursor that every addition moves back to the first candidate. The
// order of equal priorities follows from the list's own sort (introspective: median-of-three
// partitions above 16 entries, heap sort when the split budget runs out, one insertion pass),
// so lists of more than 16 entries can reorder equal priorities; callers rely on that order.
// A list is built and read by one thread at a time and is never copied.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "cmn/VeskExport.h"
#include "conn/CandidatePath.h"

namespace veskl {

class DestinationEntry;

class VESK_EXPORT CandidatePathList {
 public:
  CandidatePathList() = default;
  CandidatePathList(const CandidatePathList&) = delete;
  CandidatePathList& operator=(const CandidatePathList&) = delete;

  // Takes the candidate, sorts the whole list again and puts the cursor on the first
  // candidate. The destinations are accepted for the callers' sake and not used.
  void addCandidatePath(std::unique_ptr<CandidatePath> candidate, std::vector<DestinationEntry*> destinations);
  // The pointers stay the list's and live as long as it does; null at the end.
  CandidatePath* getFirstCandidatePath();
  CandidatePath* getNextCandidatePath();
  std::size_t size() const { return candidates.size(); }
  std::string toString() const;

  static bool comparePriority(const CandidatePath* a, const CandidatePath* b);

  static const std::string CLASS;

 private:
  std::vector<std::unique_ptr<CandidatePath>> candidates;
  std::size_t cursor = 0;
};

}  // namespace veskl
