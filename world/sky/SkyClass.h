#pragma once

#include <string>

// The sky as far as it stands: it keeps the names of its three pictures and draws nothing. The domes, the drifting
// clouds and the horizon band come with the sky's own drawing.
class SkyClass {
public:
    // Each keeps the name and answers whether the picture was loaded: never, so far.
    bool SetCloudTexture(const char* name);
    bool SetBackgroundTexture(const char* name);
    bool SetHorizonTexture(const char* name);

    const std::string& CloudTextureName() const { return cloud_; }
    const std::string& BackgroundTextureName() const { return background_; }
    const std::string& HorizonTextureName() const { return horizon_; }

private:
    std::string cloud_ = "sky7.bmp";
    std::string background_ = "skybg_standardblue2.bmp";
    std::string horizon_ = "horizon2.bmp";
};
