/*
 * Checks the process-wide registry of the platform extension, the contact data of the default
 * extension, and the defaults of the small classes that describe a machine. The registry holds a
 * plain pointer: installing another extension replaces it without deleting the old one.
 */
#include <gtest/gtest.h>

#include "cmn/DefaultPlatformExtension.h"
#include "cmn/SystemIdentity.h"
#include "common/FakeExtension.h"
#include "soapH.h"

using veskl::PlatformExtensionIfc;

TEST(PlatformExtensionRegistry, StartsWithTheDefaultAndIgnoresNull) {
  PlatformExtensionIfc* initial = PlatformExtensionIfc::getPlatformExtension();
  // The cast gives null for any other type, so this needs a registry in which no other extension
  // is installed.
  EXPECT_NE(dynamic_cast<veskl::DefaultPlatformExtension*>(initial), nullptr);
  PlatformExtensionIfc::setPlatformExtension(nullptr);
  EXPECT_EQ(PlatformExtensionIfc::getPlatformExtension(), initial);
}

TEST(PlatformExtensionRegistry, LastInstalledWinsAndNothingIsDeleted) {
  vesktest::FakeExtension a;
  vesktest::FakeExtension b;
  vesktest::ScopedExtension scope(&a);
  PlatformExtensionIfc::setPlatformExtension(&b);
  EXPECT_EQ(PlatformExtensionIfc::getPlatformExtension(), &b);
  // Using the replaced extension shows that it is still alive; it is a local object that the
  // registry must not delete.
  a.storeSecurely("still", "alive");
  EXPECT_EQ(a.retrieveSecurely("alive"), "still");
}

TEST(PlatformExtensionRegistry, DefaultContactIsNotProvided) {
  auto contacts = PlatformExtensionIfc::getPlatformExtension()->retrieveContactInfo();
  ASSERT_EQ(contacts.size(), 1u);
  // Name is a pointer, so it is asserted before the next line dereferences it.
  ASSERT_NE(contacts[0]->name, nullptr);
  EXPECT_EQ(*contacts[0]->name, "Not Provided");
}

TEST(MachineValues, ConstructorsAndDefaults) {
  veskl::SystemIdentity five("type", "serial", "part", "host", "1.2.3.4");
  EXPECT_EQ(five.getManufacturer(), "");
  EXPECT_EQ(five.getModel(), "");
  EXPECT_EQ(five.getMachineType(), "type");
  EXPECT_EQ(five.getHostName(), "host");
  EXPECT_EQ(five.getHostAddress(), "1.2.3.4");
  veskl::SystemIdentity three("m", "s", "p");
  veskl::SystemIdentity plain;
  // The first of three arguments is not the manufacturer: "m" does not come back from here.
  EXPECT_EQ(three.getManufacturer(), "");
  EXPECT_EQ(three.getSerialNumber(), "s");
  EXPECT_EQ(three.getPartitionId(), "p");
  // Host name and address are compared with a default object, since the three-argument form leaves
  // them at the defaults.
  EXPECT_EQ(three.getHostName(), plain.getHostName());
  EXPECT_EQ(three.getHostAddress(), plain.getHostAddress());
  EXPECT_EQ(veskl::SystemInformation().getIPLCount(), 0);
  EXPECT_EQ(veskl::SystemLocale().getCountryRegion(), "");
  EXPECT_EQ(veskl::SystemLocale().getStateProvince(), "");
}
