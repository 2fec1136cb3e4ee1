#include "app/theme/Theme.h"

#include "app/theme/MemoryTypeface.h"

#include "BinaryData.h"

#include <array>

namespace quorvel::theme
{
namespace
{
    // Released with the framework's other shared objects at shutdown, before the framework checks
    // for leaked glyphs: a plain static would hold the typefaces past that check.
    class EmbeddedTypefaces : private juce::DeletedAtShutdown
    {
    public:
        EmbeddedTypefaces()
            : faces { load (BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize),
                      load (BinaryData::InterBold_otf, BinaryData::InterBold_otfSize),
                      load (BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize),
                      load (BinaryData::JetBrainsMonoBold_ttf, BinaryData::JetBrainsMonoBold_ttfSize) }
        {
        }

        ~EmbeddedTypefaces() override { clearSingletonInstance(); }

        juce::Typeface::Ptr get (EmbeddedFace face) const { return faces[static_cast<size_t> (face)]; }

        JUCE_DECLARE_SINGLETON (EmbeddedTypefaces, false)

    private:
        static juce::Typeface::Ptr load (const char* data, int size)
        {
            return makeMemoryTypeface (data, static_cast<size_t> (size));
        }

        std::array<juce::Typeface::Ptr, 4> faces;
    };

    JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaces)
} // namespace

juce::Typeface::Ptr embeddedTypeface (EmbeddedFace face)
{
    return EmbeddedTypefaces::getInstance()->get (face);
}

} // namespace quorvel::theme
