#include "platform/audio/FFmpegLibrary.h"

#include "platform/PlatformLog.h"

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <dlfcn.h>

namespace cwaudio {

namespace {

// The names the headers we built against were made for, so a library of another major
// version (another binary interface) is never taken.
#define CW_SONAME(lib, MAJOR) "lib" #lib ".so." AV_STRINGIFY(MAJOR)
const char *const kAvformat = CW_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR);
const char *const kAvcodec = CW_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR);
const char *const kAvutil = CW_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR);
const char *const kSwresample = CW_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR);
#undef CW_SONAME

std::atomic<bool> g_loaded{false};

// Opened once and kept for the life of the process: what FFmpeg made may live until exit.
void *openLibrary(const char *soname)
{
    void *handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        qCWarning(cwPlatform, "FFmpeg: cannot open %s: %s", soname, dlerror());
    return handle;
}

const FFmpegLibrary *open()
{
    void *const avformat = openLibrary(kAvformat);
    void *const avcodec = openLibrary(kAvcodec);
    void *const avutil = openLibrary(kAvutil);
    void *const swresample = openLibrary(kSwresample);
    if (!avformat || !avcodec || !avutil || !swresample) {
        qCWarning(cwPlatform, "FFmpeg: audio files cannot be decoded");
        return nullptr;
    }
    static FFmpegLibrary lib;
    bool complete = true;
#define CW_FFMPEG_RESOLVE(libname, name)                                    \
    lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(libname, #name)); \
    if (!lib.name) {                                                        \
        qCWarning(cwPlatform, "FFmpeg: lib%s has no %s", #libname, #name);  \
        complete = false;                                                   \
    }
    CW_FFMPEG_FUNCTIONS(CW_FFMPEG_RESOLVE)
#undef CW_FFMPEG_RESOLVE
    if (!complete) {
        qCWarning(cwPlatform, "FFmpeg: audio files cannot be decoded");
        return nullptr;
    }
    g_loaded.store(true, std::memory_order_release);
    return &lib;
}

} // namespace

const FFmpegLibrary *FFmpegLibrary::load()
{
    static const FFmpegLibrary *const lib = open();
    return lib;
}

bool FFmpegLibrary::isLoaded()
{
    return g_loaded.load(std::memory_order_acquire);
}

} // namespace cwaudio
