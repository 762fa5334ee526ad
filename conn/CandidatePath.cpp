#include "conn/CandidatePath.h"

#include <algorithm>
#include <utility>

namespace veskl {

namespace {

constexpr int LOWEST_PRIORITY = 1;
constexpr int HIGHEST_PRIORITY = 99;

}  // namespace

CandidatePath::CandidatePath() : pathType(PathType::DirectLANConnect_), priority(0) {}

CandidatePath::CandidatePath(PathType pathType, int priority)
    : pathType(std::move(pathType)), priority(std::clamp(priority, LOWEST_PRIORITY, HIGHEST_PRIORITY)) {}

void CandidatePath::setProxyHost(std::string host) {
  const bool bracketed = !host.empty() && host.front() == '[' && host.back() == ']';
  if (host.find(':') != std::string::npos && !bracketed) host = "[" + host + "]";
  proxyHost = std::move(host);
}

int CandidatePath::compareTo(CandidatePath other) const {
  if (priority == other.priority) return 0;
  return priority > other.priority ? 1 : -1;
}

std::string CandidatePath::toString() const {
  return "\n=== CandidatePath " + std::string(51, '=') + "\nPathType.................: " + pathType.getValue() +
         "\nPriority.................: " + std::to_string(priority) + "\nProxy host...............: " + proxyHost +
         "\nProxy password handle....: " + proxyPasswordHandle +
         "\nProxy port...............: " + std::to_string(proxyPort) + "\nProxy user ID............: " + proxyUserid +
         "\nUser name................: " + username + "\nProvider name............: " + providerName;
}

}  // namespace veskl
