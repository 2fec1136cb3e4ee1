#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace
{
// Gives the whole test process a TMPDIR of its own, made atomically, before any test runs: the
// private drag folder inside it then is never shared with a parallel test process.
class PrivateTmpdirEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* base = std::getenv ("TMPDIR");
        std::string pattern = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/quorvel-tmpdir-XXXXXX";
        ASSERT_NE (::mkdtemp (pattern.data()), nullptr);
        folder = juce::File (juce::String (pattern));
        ::setenv ("TMPDIR", pattern.c_str(), 1);
    }

    void TearDown() override
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

private:
    juce::File folder;
};

[[maybe_unused]] auto* const privateTmpdir = ::testing::AddGlobalTestEnvironment (new PrivateTmpdirEnvironment);
} // namespace
