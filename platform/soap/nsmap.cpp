// The namespace table the SOAP runtime looks up by its fixed name.
#include "soapH.h"
#include "ProfileSoapBinding.nsmap"
