#include "conn/HttpConnect.h"

namespace veskl {

const std::string HttpConnect::CLASSNAME = "HttpConnect";

HttpConnect::HttpConnect() : httpURLConnection("", false, "", false, "", 0, "", "") {}

void HttpConnect::setHttpURLConnection(const HttpURLConnection* connection) {
  if (connection != nullptr) httpURLConnection = *connection;
}

}  // namespace veskl
