#include "app/theme/PictureImageType.h"

#include "app/theme/FastSoftwareRenderer.h"

#include <cstdint>
#include <cstring>

#if JUCE_LINUX
 #include <sys/mman.h>
 #include <unistd.h>
#endif

namespace quorvel::theme
{
namespace
{
    // Zeroed memory for the pixels: a mapping of its own on Linux, aligned to the 2 MB that large
    // pages need and filled in at once; elsewhere, or where that fails, the heap.
    class PictureMemory
    {
    public:
        explicit PictureMemory (size_t size)
            : bytes (size)
        {
           #if JUCE_LINUX
            constexpr size_t largePage = (size_t) 2 << 20;
            const auto mappedSize = bytes + largePage;

            if (auto* mapped = ::mmap (nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                mapped != MAP_FAILED)
            {
                const auto start = reinterpret_cast<std::uintptr_t> (mapped);
                const auto aligned = (start + largePage - 1) & ~(largePage - 1);
                const auto pageSize = (size_t) ::sysconf (_SC_PAGESIZE);
                const auto used = (bytes + pageSize - 1) & ~(pageSize - 1);

                // Only the aligned part is kept; what lies before and after it goes back at once.
                if (aligned > start)
                    ::munmap (mapped, aligned - start);

                if (const auto end = start + mappedSize; end > aligned + used)
                    ::munmap (reinterpret_cast<void*> (aligned + used), end - (aligned + used));

                data = reinterpret_cast<juce::uint8*> (aligned);
                mappedBytes = used;

                // Each is a wish the system may refuse (no large pages, an older kernel): the
                // memory works either way.
                if (used >= largePage)
                    ::madvise (data, used & ~(largePage - 1), MADV_HUGEPAGE);

               #ifdef MADV_POPULATE_WRITE
                ::madvise (data, used, MADV_POPULATE_WRITE);
               #else
                ::madvise (data, used, 23 /* MADV_POPULATE_WRITE, Linux 5.14 */);
               #endif
                return;
            }
           #endif

            heap.calloc (bytes);
            data = heap.get();
        }

        ~PictureMemory()
        {
           #if JUCE_LINUX
            if (mappedBytes > 0)
                ::munmap (data, mappedBytes);
           #endif
        }

        juce::uint8* get() const noexcept { return data; }

    private:
        size_t bytes = 0;
        size_t mappedBytes = 0;
        juce::uint8* data = nullptr;
        juce::HeapBlock<juce::uint8> heap;

        JUCE_DECLARE_NON_COPYABLE (PictureMemory)
    };

    // JUCE's software pixel data, with the memory above and the faster renderer.
    class PicturePixelData : public juce::ImagePixelData
    {
    public:
        PicturePixelData (juce::Image::PixelFormat format, int w, int h)
            : ImagePixelData (format, w, h),
              pixelStride (format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1)),
              lineStride ((pixelStride * juce::jmax (1, w) + 3) & ~3),
              memory ((size_t) lineStride * (size_t) juce::jmax (1, h))
        {
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            sendDataChangeMessage();
            return createFastSoftwareRenderer (juce::Image (*this));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                   juce::Image::BitmapData::ReadWriteMode mode) override
        {
            const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
            bitmap.data = memory.get() + offset;
            bitmap.size = (size_t) (height * lineStride) - offset;
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = pixelStride;

            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        juce::ImagePixelData::Ptr clone() override
        {
            auto* copy = new PicturePixelData (pixelFormat, width, height);
            std::memcpy (copy->memory.get(), memory.get(), (size_t) lineStride * (size_t) height);
            return *copy;
        }

        std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<PictureImageType>(); }

    private:
        const int pixelStride, lineStride;
        PictureMemory memory;

        JUCE_LEAK_DETECTOR (PicturePixelData)
    };
} // namespace

juce::ImagePixelData::Ptr PictureImageType::create (juce::Image::PixelFormat format, int width, int height, bool) const
{
    // The memory is zeroed either way, so an image asked for clear is clear.
    return *new PicturePixelData (format, width, height);
}

int PictureImageType::getTypeID() const
{
    // Distinct from JUCE's own types (1 native, 2 software, 3 OpenGL).
    return 0x51764931;
}

} // namespace quorvel::theme
