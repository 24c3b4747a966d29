/*
 * Builds immutable file images from either a memory mapping or an adopted buffer, with data_ and
 * size_ describing both alike.
 */
#include "messages/file_image.hpp"

#include <sys/mman.h>

namespace halyx {
namespace locale {
namespace gnu_gettext {

std::shared_ptr<const file_image> file_image::map(int fd, std::size_t size)
{
    // mmap rejects a length of zero.
    if (size == 0)
        return nullptr;
    // The mapping outlives the descriptor, which may be closed afterwards.
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED)
        return nullptr;
    std::shared_ptr<file_image> image(new file_image());
    image->mapping_ = p;
    image->data_ = static_cast<const char*>(p);
    image->size_ = size;
    return image;
}

std::shared_ptr<const file_image> file_image::adopt(std::vector<char>& bytes)
{
    std::shared_ptr<file_image> image(new file_image());
    // Swap first: data_ must point into the buffer the image now owns.
    image->bytes_.swap(bytes);
    image->data_ = image->bytes_.data();
    image->size_ = image->bytes_.size();
    return image;
}

file_image::~file_image()
{
    // Null for adopted bytes, which the vector frees itself.
    if (mapping_ != nullptr)
        ::munmap(mapping_, size_);
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
