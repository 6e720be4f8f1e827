#pragma once

#include <cstdint>

namespace engine {

struct Image;
struct Stream;

// A file format's reader makes a new image from a file, its writer writes an image; null on failure.
using ImageFileReader = Image* (*)(const char* path);
using ImageFileWriter = Image* (*)(Image* image, const char* path);

// The search path: folder prefixes separated by ";", each joined to a file name as it stands (so each ends
// with its own "\"); an empty entry stands for the bare name.
const char* ImageSetPath(const char* path);
const char* ImageGetPath();

// Returns `data` to go on with the next candidate, null to stop.
using ImagePathCallback = void* (*)(char* candidate, void* data);
// Calls back with each name the search path makes of `name`, in a buffer with `extra` bytes to spare after the
// name; an absolute name, or any name while the path is empty, is tried alone. 0 when memory runs out.
std::int32_t ImageForAllPathCandidates(const char* name, std::int32_t extra, ImagePathCallback callback, void* data);

// Registers a reader and a writer under an extension given without its dot (its first 18 characters count).
// An extension registered before keeps its record and gets the reader and writer that are not null.
std::int32_t ImageRegisterFileFormat(const char* extension, ImageFileReader reader, ImageFileWriter writer);
// Extensions match when they are all in lower case or all in upper case.
Image* ImageRead(const char* name);
// The extension, with its dot, of the first format whose file exists along the path; null when none does.
const char* ImageFindFileType(const char* name);
// Writes to the name as it stands, by the extension after its last ".".
Image* ImageWrite(Image* image, const char* name);
// The image with the mask's brightness as its alpha; the image alone when the mask name is null or empty.
Image* ImageReadMaskedImage(const char* name, const char* maskName);

// The image chunk (type 0x18): a struct chunk with width, height, depth and stride, then the rows and, for
// depths 4 and 8, the palette.
constexpr std::uint32_t ChunkTypeImage = 0x18;
constexpr std::uint32_t kImageStructSize = 16;

std::int32_t ImageStreamGetSize(const Image* image);
Image* ImageStreamWrite(Image* image, Stream* stream);
// Reads the contents of an image chunk. Null for sizes or a depth an image cannot have, a stored stride that
// cannot hold its row, or a chunk that ends early.
Image* ImageStreamRead(Stream* stream);

} // namespace engine
