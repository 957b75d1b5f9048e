// What only POSIX systems have under a list's name: a pipe and a device.
#include <sys/stat.h>
#include <unistd.h>

#include "kartoza_test.h"
#include "platform/registre.h"

using namespace kartoza_test;

namespace {

using Registre = RegistrePropre;

TEST_F(Registre, UnTubeOuUnPeripheriqueSontRefusesSansAttendre) {
    // Nothing waits for a writer or reads without end: both are refused as unreadable files.
    ASSERT_EQ(::mkfifo(Chemin("tube.txt").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", Chemin("zero.txt").c_str()), 0);
    EXPECT_EQ(InitRegistre("kartoza", Chemin("tube.txt").c_str()), 2);
    EXPECT_EQ(InitRegistre("kartoza", Chemin("zero.txt").c_str()), 2);
    EXPECT_FALSE(
        CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur).has_value());
}

}  // namespace
