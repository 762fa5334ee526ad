// Sends the profile requests (get, add, set) of one ProfileContext through the service call
// loop and writes the provider's answer back into the context.
// Thread safety: one request at a time per object; the context's lists are replaced under the
// context's lock, the new copies made before the old ones are freed.
#pragma once

#include <string>
#include <vector>

#include "cmn/Service.h"
#include "cmn/VeskExport.h"

namespace veskl {

class ProfileContext;

class VESK_EXPORT ProfileService : public Service {
 public:
  explicit ProfileService(ProfileContext* context);
  ~ProfileService() override;

  void add(const std::vector<protocolProfile__Association*>& associations,
           const std::vector<protocol__Contact*>& contacts);
  void get();
  void set(std::string systemName, std::vector<protocol__Contact*> contacts);
  void setContextProperties(const protocolProfile__ProfileContent* content);

  static const std::string CLASS;

 private:
  ProfileContext* context;
};

}  // namespace veskl
