#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The library loads on its own, with the host stand-ins loaded first, and its load-time
// statics are filled without any call into it. This program does not link the library.
TEST(LibraryLoad, DlopenFindsLoadTimeStatics) {
  ASSERT_NE(dlopen(VESK_HOST_LIBRARY_PATH, RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
  ASSERT_NE(dlopen(VESK_SOAP_LIBRARY_PATH, RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
  void* library = dlopen(VESK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();

  using Table = std::vector<std::pair<std::string, std::string>>;
  const auto* texts = static_cast<const Table*>(dlsym(library, "_ZN5veskl18VeskResourceBundle8contentsB5cxx11E"));
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->size(), 73u);
  const auto* contextTexts =
      static_cast<const Table*>(dlsym(library, "_ZN5veskl26SystemContextMessageBundle8contentsB5cxx11E"));
  ASSERT_NE(contextTexts, nullptr);
  EXPECT_EQ(contextTexts->size(), 10u);
  for (const char* symbol : {"_ZN5veskl10TraceLevel6SEVEREE", "_ZN5veskl24DefaultPlatformExtension8instanceE",
                             "_ZN5veskl11VeskMessage15RESOURCE_BUNDLEE"})
    EXPECT_NE(dlsym(library, symbol), nullptr) << symbol;
  EXPECT_EQ(dlclose(library), 0);
}
