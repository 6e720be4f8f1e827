#pragma once

namespace engine {
struct EngineTexture;
}

namespace shell {

// The Direct3D state bracket around each render pass, and the drawing helpers the drawn objects share. All of them
// work on the device the environment lends; without one they do nothing.

// Lets the light system and the fog prepare the frame, keeps the states the objects may change and sets the ones
// they expect: white material, linear filtering, z test and write on, diffuse times texture, alpha blending off
// with source-alpha factors.
void SaveRenderStates();
// Applies the lights, ends the fog's frame and sets every kept value back, the world transform last.
void RestoreRenderStates();
void SetWhiteMaterial();
// The identity world transform.
void ApplyStoredWorldTransform();
// Binds the texture's surface to stage 0, or no texture for null.
void SetTextureFromRaster(engine::EngineTexture* texture);

} // namespace shell
