#include "import/Zstd.h"

#include <zstd.h>

#include <memory>
#include <new>

#include "import/ZipArchive.h"
#include "platform/ProgramError.h"

std::string unpackZstd(std::string_view packed, std::uint64_t limit, const std::string& file,
                       const std::string& where) {
    auto fail = [&](const std::string& what) { return ProgramError::content(file, 0, where + ": " + what); };
    const unsigned long long stated = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (stated == ZSTD_CONTENTSIZE_ERROR) throw fail("it is no zstd frame, or a damaged one.");
    if (stated != ZSTD_CONTENTSIZE_UNKNOWN && stated > limit)
        throw fail("its zstd frame states " + sizeText(stated) + " unpacked, more than the " + sizeText(limit) +
                   " the import reads.");
    std::unique_ptr<ZSTD_DCtx, std::size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context) throw std::bad_alloc();
    // libzstd's own bound on a frame's window (128 MB) stays: it bounds what a frame that states
    // no size may make it reserve.
    std::string out;
    // What the frame states, when it states it, is reserved at once; else the output grows.
    if (stated != ZSTD_CONTENTSIZE_UNKNOWN) out.reserve(static_cast<std::size_t>(stated));
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    std::size_t pending = 1;
    const std::size_t chunk = ZSTD_DStreamOutSize();
    while (in.pos < in.size || pending != 0) {
        const std::size_t before = out.size();
        out.resize(before + chunk);
        ZSTD_outBuffer buffer{out.data() + before, chunk, 0};
        pending = ZSTD_decompressStream(context.get(), &buffer, &in);
        out.resize(before + buffer.pos);
        if (ZSTD_isError(pending))
            throw fail("its zstd frame is damaged (" + std::string(ZSTD_getErrorName(pending)) + ").");
        if (out.size() > limit) throw fail("it unpacks to more than the " + sizeText(limit) + " the import reads.");
        if (pending != 0 && in.pos == in.size && buffer.pos == 0) throw fail("its zstd frame is cut short.");
    }
    return out;
}
