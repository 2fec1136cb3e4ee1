#include "app/theme/PictureImageType.h"

#include "app/theme/FastSoftwareRenderer.h"

#include <cstdint>
#include <cstring>

#if JUCE_LINUX
 #include <sys/mman.h>
#endif

namespace quorvel::theme
{
namespace
{
    // Zeroed memory for the pixels: on Linux a mapping of its own whose pages are all put in place
    // by the one call that makes it; elsewhere, or where that fails, the heap.
    class PictureMemory
    {
    public:
        explicit PictureMemory (size_t size)
        {
           #if JUCE_LINUX
            if (auto* mapped = ::mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
                mapped != MAP_FAILED)
            {
                data = static_cast<juce::uint8*> (mapped);
                mappedBytes = size;
                return;
            }
           #endif

            heap.calloc (size);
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

    // Memory for a band of rows of an ARGB image. A bitmap of the image starts where its row 0
    // would lie if every row had memory, so that the renderer finds the band's rows at the usual
    // place; it only ever touches the rows its clip lets through.
    class BandPixelData : public juce::ImagePixelData
    {
    public:
        BandPixelData (int w, int h, int rowsPerBand)
            : ImagePixelData (juce::Image::ARGB, w, h), lineStride (4 * juce::jmax (1, w)),
              bandRows (juce::jlimit (1, juce::jmax (1, h), rowsPerBand))
        {
            memory.calloc ((size_t) lineStride * (size_t) bandRows);
        }

        void showRowsFrom (int row)
        {
            firstRow = juce::jlimit (0, juce::jmax (0, height - 1), row);

            if (painted)
                std::memset (memory.get(), 0, (size_t) lineStride * (size_t) bandRows);

            painted = false;
        }

        juce::Rectangle<int> rows() const { return { 0, firstRow, width, juce::jmin (bandRows, height - firstRow) }; }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            painted = true;
            sendDataChangeMessage();
            return createFastSoftwareRenderer (juce::Image (*this));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                   juce::Image::BitmapData::ReadWriteMode mode) override
        {
            painted = painted || mode != juce::Image::BitmapData::readOnly;
            const auto offset = (std::ptrdiff_t) (y - firstRow) * lineStride + (std::ptrdiff_t) x * 4;
            bitmap.data = reinterpret_cast<juce::uint8*> (reinterpret_cast<std::uintptr_t> (memory.get()) + (std::uintptr_t) offset);
            bitmap.size = (size_t) juce::jmax ((std::ptrdiff_t) 0, (std::ptrdiff_t) lineStride * bandRows - offset);
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = 4;

            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        juce::ImagePixelData::Ptr clone() override
        {
            auto* copy = new BandPixelData (width, height, bandRows);
            copy->firstRow = firstRow;
            copy->painted = true;
            std::memcpy (copy->memory.get(), memory.get(), (size_t) lineStride * (size_t) bandRows);
            return *copy;
        }

        std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<PictureImageType>(); }

    private:
        const int lineStride, bandRows;
        int firstRow = 0;
        // Whether the band may hold anything but transparent black.
        bool painted = false;
        juce::HeapBlock<juce::uint8> memory;

        JUCE_LEAK_DETECTOR (BandPixelData)
    };
} // namespace

PictureBand::PictureBand (int width, int height, int rowsPerBand)
    : image (*new BandPixelData (width, height, rowsPerBand))
{
}

void PictureBand::showRowsFrom (int firstRow)
{
    static_cast<BandPixelData*> (image.getPixelData())->showRowsFrom (firstRow);
}

juce::Rectangle<int> PictureBand::rows() const
{
    return static_cast<const BandPixelData*> (image.getPixelData())->rows();
}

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
