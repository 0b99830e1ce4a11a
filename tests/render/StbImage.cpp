// The image reader used by the screenshot test.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
