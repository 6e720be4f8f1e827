#include "world/sky/SkyClass.h"

#include "world/WorldDebug.h"

bool SkyClass::SetCloudTexture(const char* name) {
    WorldDebug("Attempting to set CLOUD Texture: %s\n", name);
    cloud_ = name;
    return false;
}

bool SkyClass::SetBackgroundTexture(const char* name) {
    WorldDebug("Attempting to set BG Texture: %s\n", name);
    background_ = name;
    return false;
}

bool SkyClass::SetHorizonTexture(const char* name) {
    WorldDebug("Attempting to set HORIZON Texture: %s\n", name);
    horizon_ = name;
    return false;
}
