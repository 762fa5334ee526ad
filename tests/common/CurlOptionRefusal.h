// Makes libcurl refuse one option, as a libcurl built without a feature, too old to know an
// option or out of memory would. This program interposes curl_easy_setopt: every other option,
// and every option while no refusal is in force, goes on to libcurl unchanged. The names of
// form parts (curl_mime_name) can be refused the same way.
// One refusal at a time; the test that makes it ends it before other threads set options.
#pragma once

#include <curl/curl.h>

namespace vesktest {

class CurlOptionRefusal {
 public:
  CurlOptionRefusal(CURLoption option, CURLcode result);
  ~CurlOptionRefusal();
  CurlOptionRefusal(const CurlOptionRefusal&) = delete;
  CurlOptionRefusal& operator=(const CurlOptionRefusal&) = delete;
};

class CurlPartNameRefusal {
 public:
  explicit CurlPartNameRefusal(CURLcode result);
  ~CurlPartNameRefusal();
  CurlPartNameRefusal(const CurlPartNameRefusal&) = delete;
  CurlPartNameRefusal& operator=(const CurlPartNameRefusal&) = delete;
};

}  // namespace vesktest
