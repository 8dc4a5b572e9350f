// ReadJpegImage over libjpeg, from a memory source that fails at the end of
// the input instead of inventing data. libjpeg's errors end the read with
// false and print nothing. The work a header can ask for is bounded: sides
// up to MaxImageSide, no more pixels than the input can carry (every 8 x 8
// block costs at least one bit), at most MaxScans scans and MaxJpegMemory
// bytes of decoder memory.
#include "images/image_decoders.h"

#include "platform/file_stream.h"
#include "platform/memory.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <new>

// After jpeglib.h: its error codes and ERREXIT.
#include <jerror.h>

namespace {
constexpr int64_t PixelsPerInputByte = 8 * 64;
constexpr int MaxScans = 500;
constexpr long MaxJpegMemory = 128L << 20;

struct JpegJob {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    jpeg_source_mgr Source{};
    jpeg_progress_mgr Progress{};
    std::jmp_buf Jump;
    const uint8_t* Data = nullptr;
    uint32_t Size = 0;
    uint8_t* Row = nullptr;
    bool Created = false;
};

JpegJob& JobOf(j_common_ptr info) {
    return *static_cast<JpegJob*>(info->client_data);
}

[[noreturn]] void OnJpegError(j_common_ptr info) {
    std::longjmp(JobOf(info).Jump, 1);
}
void OnJpegMessage(j_common_ptr, int) {}

void InitSource(j_decompress_ptr) {}
boolean FillInput(j_decompress_ptr info) {
    // Everything was handed over at the start: asking for more is reading
    // past the end of the input.
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}
void SkipInput(j_decompress_ptr info, long count) {
    jpeg_source_mgr* src = info->src;
    if (count <= 0)
        return;
    if (static_cast<size_t>(count) > src->bytes_in_buffer)
        ERREXIT(info, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}
void TermSource(j_decompress_ptr) {}

void CheckScans(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > MaxScans)
        ERREXIT(info, JERR_NOT_COMPILED);
}

// The decode proper; libjpeg's errors come back here as false. Everything
// it allocates is held in job, so the caller can release it either way.
bool Decode(JpegJob& job, RgbaImage& image) {
    jpeg_decompress_struct& info = job.Info;
    if (setjmp(job.Jump))
        return false;
    info.client_data = &job; // kept by the create call, as err is
    jpeg_create_decompress(&info);
    job.Created = true;
    info.mem->max_memory_to_use = MaxJpegMemory;
    job.Source.next_input_byte = job.Data;
    job.Source.bytes_in_buffer = job.Size;
    job.Source.init_source = InitSource;
    job.Source.fill_input_buffer = FillInput;
    job.Source.skip_input_data = SkipInput;
    job.Source.resync_to_restart = jpeg_resync_to_restart;
    job.Source.term_source = TermSource;
    info.src = &job.Source;
    job.Progress.progress_monitor = CheckScans;
    info.progress = &job.Progress;

    jpeg_read_header(&info, TRUE);
    int channels = info.num_components;
    int64_t pixels = static_cast<int64_t>(info.image_width) * info.image_height;
    if (!IsAcceptableImageSize(info.image_width, info.image_height) ||
        pixels > PixelsPerInputByte * job.Size || (channels != 1 && channels != 3 && channels != 4))
        return false;
    info.out_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_start_decompress(&info);
    if (info.output_components != channels || info.output_width != info.image_width ||
        info.output_height != info.image_height)
        return false;
    int32_t width = static_cast<int32_t>(info.output_width);
    int32_t height = static_cast<int32_t>(info.output_height);
    job.Row = static_cast<uint8_t*>(AllocateZeroed(int64_t(width) * channels, 1));
    if (!job.Row || !ResizeRgbaImage(image, width, height))
        return false;
    if (channels != 4)
        image.HasOwnAlpha = 0;
    while (info.output_scanline < info.output_height) {
        int32_t y = static_cast<int32_t>(info.output_scanline);
        JSAMPROW rows[1] = {job.Row};
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            return false;
        uint8_t* out = PixelAt(image, 0, y);
        const uint8_t* in = job.Row;
        for (int32_t x = 0; x < width; ++x, out += 4, in += channels) {
            if (channels == 1) {
                out[0] = out[1] = out[2] = in[0];
                out[3] = 255;
            } else {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                out[3] = channels == 4 ? in[3] : 255;
            }
        }
    }
    return true;
}
} // namespace

bool ReadJpegImage(RgbaImage& image, const char* fileName) {
    FileStream s;
    if (!fileName || !OpenStreamForRead(s, fileName))
        return false;
    uint8_t start[2];
    if (s.Size > INT32_MAX || ReadStreamAvailable(s, start, 2) != 2 || start[0] != 0xFF ||
        start[1] != 0xD8)
        return false;
    JpegJob* job = new (std::nothrow) JpegJob;
    uint8_t* copy = nullptr;
    if (job && IsMemoryStream(s)) {
        job->Data = s.Block;
    } else if (job && (copy = static_cast<uint8_t*>(AllocateZeroed(s.Size, 1))) != nullptr) {
        SeekStream(s, 0);
        if (ReadStreamAvailable(s, copy, static_cast<int32_t>(s.Size)) == int32_t(s.Size))
            job->Data = copy;
    }
    bool ok = false;
    if (job && job->Data) {
        job->Size = s.Size;
        job->Info.err = jpeg_std_error(&job->Errors);
        job->Errors.error_exit = OnJpegError;
        job->Errors.emit_message = OnJpegMessage;
        ok = Decode(*job, image);
        if (job->Created)
            jpeg_destroy_decompress(&job->Info);
    }
    if (!ok)
        ReleaseRgbaImage(image);
    if (job)
        ReleaseBlock(job->Row);
    ReleaseBlock(copy);
    delete job;
    return ok;
}
