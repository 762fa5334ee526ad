// Plain value: the machine's country or region and state or province; empty when missing.
#pragma once

#include <string>
#include <utility>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SystemLocale {
 public:
  SystemLocale() = default;
  SystemLocale(std::string countryRegion, std::string stateProvince)
      : countryRegion(std::move(countryRegion)), stateProvince(std::move(stateProvince)) {}
  std::string getCountryRegion() const { return countryRegion; }
  std::string getStateProvince() const { return stateProvince; }
  void setCountryRegion(std::string value) { countryRegion = std::move(value); }
  void setStateProvince(std::string value) { stateProvince = std::move(value); }

 private:
  std::string countryRegion;
  std::string stateProvince;
};

}  // namespace veskl
