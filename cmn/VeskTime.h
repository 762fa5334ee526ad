// Time, duration and number texts exchanged with the provider's services: UTC times as
// "2012-03-04T05:06:07.000Z" and ISO-8601 durations (a year of 365 days, a month of 30).
// Stateless free functions; any number of threads may call them at once.
#pragma once

#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

// Signed seconds of an ISO-8601 duration; throws GenParameterError on a bad text.
VESK_EXPORT long Duration2Long(std::string* text);
// "PT<seconds>S", "-" in front for a negative number.
VESK_EXPORT std::string Long2Duration(long seconds);
VESK_EXPORT std::string convertLongtoString(long n);
// The number at the start of the text; 0 when there is none.
VESK_EXPORT double convertStringtoDouble(std::string text);
// A UTC time text to seconds since the epoch.
VESK_EXPORT long ConvertStringtoTime(std::string text);
VESK_EXPORT std::string convertTimetoString(long time);
// The current time as a UTC time text.
VESK_EXPORT std::string getDateTime();
// The local offset from UTC in minutes, east positive; 720 for both +12 and -12 hours.
VESK_EXPORT int getCurrentTimeZone();

}  // namespace veskl
