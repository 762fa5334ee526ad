/*
 * Runs the openssl command step by step and leaves all keys, requests and certificates in one
 * temporary directory. The CA has to come first, because signedByCa signs with its ca.key and
 * ca.pem. A failed step throws out of the constructor, and the already built dir_ then removes
 * what was made.
 */
#include "common/TestCertificates.h"

#include <stdexcept>
#include <vector>

#include "common/PeerProcess.h"

namespace vesktest {

namespace {

const std::vector<std::string> NEW_KEY = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

// Braced lists cannot be operands, so callers spell out the vector type on at least one side. The
// left side is a copy and may grow.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TestCertificates::TestCertificates() {
  openssl(std::vector<std::string>{"req", "-x509"} + NEW_KEY +
          std::vector<std::string>{"-keyout", dir_.file("ca.key"), "-out", dir_.file("ca.pem"), "-days", "2", "-subj",
                                   "/CN=Vesk Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                   "keyUsage=critical,keyCertSign,cRLSign"});
  signedByCa("loopback", "IP:127.0.0.1,DNS:localhost");
  signedByCa("wronghost", "DNS:wrong.invalid");
  openssl(std::vector<std::string>{"req", "-x509"} + NEW_KEY +
          std::vector<std::string>{"-keyout", dir_.file("self.key"), "-out", dir_.file("self.pem"), "-days", "2",
                                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
}

void TestCertificates::signedByCa(const std::string& name, const std::string& altNames) const {
  const std::string request = dir_.file(name + ".csr");
  const std::string extensions = name + ".ext";
  // openssl x509 -req does not take extensions over from the request by default, so they go into a
  // file that the signing step names with -extfile.
  dir_.write(extensions, "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=" + altNames + "\n");
  openssl(std::vector<std::string>{"req"} + NEW_KEY +
          std::vector<std::string>{"-keyout", dir_.file(name + ".key"), "-out", request, "-subj", "/CN=" + name});
  openssl({"x509", "-req", "-in", request, "-CA", dir_.file("ca.pem"), "-CAkey", dir_.file("ca.key"), "-CAcreateserial",
           "-out", dir_.file(name + ".pem"), "-days", "2", "-extfile", dir_.file(extensions)});
}

void TestCertificates::openssl(const std::vector<std::string>& arguments) const {
  // A status other than 0 counts as failure. The message names just the subcommand, as in "openssl
  // req failed".
  if (runProgram(std::vector<std::string>{"openssl"} + arguments) != 0)
    throw std::runtime_error("openssl " + arguments.front() + " failed");
}

}  // namespace vesktest
