#include "platform/services/JpegCheck.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace Platform {

namespace {

struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    std::string problem;
};

std::string messageOf(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX] {};
    (*info->err->format_message)(info, text);
    return text;
}

// A fatal error leaves through the jump; libjpeg's own handler would end the process.
[[noreturn]] void onError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<Errors*>(info->err);
    errors->problem = messageOf(info);
    std::longjmp(errors->escape, 1);
}

// Warnings (level -1) are how libjpeg reports a file cut short or data it had to skip:
// the picture it would show is not the one that was written, so they count as damage.
void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    auto* errors = reinterpret_cast<Errors*>(info->err);
    if (errors->problem.empty())
        errors->problem = messageOf(info);
    ++info->err->num_warnings;
}

} // namespace

JpegCheck::Result JpegCheck::check(std::string_view bytes)
{
    Result result;
    if (bytes.empty()) {
        result.problem = "the file is empty";
        return result;
    }
    jpeg_decompress_struct info {};
    Errors errors {};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
    // jpeg_destroy frees all of libjpeg's memory, the row buffer included, whichever way
    // the check ends.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return { false, 0, 0, errors.problem };
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<unsigned char const*>(bytes.data()),
        static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Every scan is entropy-decoded to its end, which is where a cut or damaged file
    // shows; what comes after is made as cheap as libjpeg allows: the inverse transform
    // at an eighth of the size (the DC term alone), the plainest upsampling and no
    // colour conversion at all.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    info.out_color_space = info.jpeg_color_space;
    jpeg_start_decompress(&info);
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
        info.output_width * static_cast<JDIMENSION>(info.output_components), 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    result.width = static_cast<int>(info.image_width);
    result.height = static_cast<int>(info.image_height);
    result.whole = errors.manager.num_warnings == 0;
    if (!result.whole)
        result.problem = errors.problem;
    jpeg_destroy_decompress(&info);
    return result;
}

} // namespace Platform
