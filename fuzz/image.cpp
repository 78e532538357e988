// Texture files as the image decoder sees them (PNG, JPEG, DDS and the grey
// alpha images beside "rgb.jpg" colour images).
#include "fuzz/FuzzSupport.h"
#include "platform/Image.h"
#include "platform/ImageCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::Image image;
    std::string error;
    platform::DecodeImage(data, size, image, &error);
    return 0;
}
