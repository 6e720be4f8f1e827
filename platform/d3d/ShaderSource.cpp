/*
 * Writes the GLSL source of the vertex and fragment shaders that stand in for the fixed-function
 * pipeline under one ShaderKey. The vertex shader works out the position, then lit or plain vertex
 * colours, texture coordinates and fog; the fragment shader runs the texture stages, adds
 * specular, blends fog and tests alpha. The helpers return pieces of text that share variable
 * names such as eye, vSpecular and current, so the order in which they are joined matters.
 * Optional inputs, varyings and samplers are declared under the key fields that also govern their
 * use, so both sides must change together.
 */
#include "platform/d3d/ShaderSource.h"

#include "platform/d3d/Lighting.h"
#include "platform/d3d/RenderState.h"

#include <string>

namespace platform::d3d {
namespace {

std::string Number(uint32_t value) {
    return std::to_string(value);
}

// Texture coordinates follow the perspective unless it is switched off; a z-based table fog depth is linear on
// the screen, like z itself.
std::string TexCoordQualifier(const ShaderKey& key) {
    return key.perspective != 0 ? "" : "noperspective ";
}

std::string FogQualifier(const ShaderKey& key) {
    return key.fog == FogSource::Table && key.fogUsesW == 0 ? "noperspective " : "";
}

std::string ColourQualifier(const ShaderKey& key) {
    return key.flatShading != 0 ? "flat " : "";
}

// Both shaders share the interface between them.
std::string Varyings(const ShaderKey& key, const char* direction) {
    std::string text;
    text += ColourQualifier(key) + direction + " vec4 vDiffuse;\n";
    text += ColourQualifier(key) + direction + " vec4 vSpecular;\n";
    // Called with "out" and "in" for the same key, this yields matching names, types and
    // qualifiers for the two shaders to link. A mask of 5 (binary 101) declares vTexCoord0 and
    // vTexCoord2.
    const uint32_t sets = key.TexCoordSetsUsed();
    for (uint32_t set = 0; set < 8; ++set) {
        if ((sets & (1u << set)) != 0) {
            text += TexCoordQualifier(key) + direction + " vec2 vTexCoord" + Number(set) + ";\n";
        }
    }
    if (key.fog != FogSource::None) {
        text += FogQualifier(key) + direction + " float vFog;\n";
    }
    return text;
}

// The fog factor of `depth`: 1 leaves the colour, 0 is all fog. fogParams = start, end, density, 1 / (end - start).
std::string FogFactorFunction() {
    // Mode 3 is linear, 1 exponential and the rest squared exponential. With start 10, end 50 and
    // depth 20 the linear factor is (50 - 20) * 0.025 = 0.75; with density 0.05 both exponentials
    // give exp(-1), about 0.37, at that depth. The clamp covers depths before the start and beyond
    // the end.
    return "uniform vec4 fogParams;\n"
           "float FogFactor(float depth, int mode) {\n"
           "    float factor;\n"
           "    if (mode == 3) {\n"
           "        factor = (fogParams.y - depth) * fogParams.w;\n"
           "    } else if (mode == 1) {\n"
           "        factor = exp(-depth * fogParams.z);\n"
           "    } else {\n"
           "        float scaled = depth * fogParams.z;\n"
           "        factor = exp(-scaled * scaled);\n"
           "    }\n"
           "    return clamp(factor, 0.0, 1.0);\n"
           "}\n";
}

std::string MaterialColour(uint8_t source, const char* uniform) {
    switch (source) {
        case MaterialSource::Color1:
            return "inDiffuse";
        case MaterialSource::Color2:
            return "inSpecular";
        default:
            return uniform;
    }
}

// `text` with every "[i]" made "[light]".
std::string ForLight(std::string text, uint32_t light) {
    std::string index(1, '[');
    index += std::to_string(light);
    index += ']';
    // The search goes on behind the inserted index, so replaced text is not scanned again; for
    // light 2, lightDiffuse[i] becomes lightDiffuse[2].
    for (size_t at = text.find("[i]"); at != std::string::npos; at = text.find("[i]", at + index.size())) {
        text.replace(at, 3, index);
    }
    return text;
}

std::string LightBlock(const ShaderKey& key, uint32_t light) {
    const uint8_t type = key.lightTypes[light];
    // The braces give each light its own scope, so toLight, attenuation and the rest can be
    // declared again in the next block.
    std::string text = "    {\n";
    if (type == LightType::Directional) {
        text += "        vec3 toLight = -lightDirection[i].xyz;\n"
                "        float attenuation = 1.0;\n";
    } else {
        // A vertex exactly at the light gets a zero direction instead of a division by zero.
        // Beyond the range in lightPosition.w the light gives nothing; within it, factors 1, 0.1,
        // 0 at distance 10 give a falloff of 2 and an attenuation of 0.5.
        text += "        vec3 toLight = lightPosition[i].xyz - position;\n"
                "        float distance = length(toLight);\n"
                "        toLight = distance > 0.0 ? toLight / distance : vec3(0.0);\n"
                "        float falloff = lightAttenuation[i].x + lightAttenuation[i].y * distance +\n"
                "                        lightAttenuation[i].z * distance * distance;\n"
                "        float attenuation = distance <= lightPosition[i].w ?\n"
                "                            (falloff > 0.0 ? 1.0 / falloff : 1.0) : 0.0;\n";
        if (type == LightType::Spot) {
            // rho is the cosine between the light's direction and the ray to the vertex, so larger
            // means nearer the axis. The power is reached only for outer < rho <= inner, which
            // keeps the divisor above zero. With inner 0.9, outer 0.7, rho 0.8 and an exponent of
            // 1 the factor is 0.5.
            text += "        float rho = dot(-toLight, lightDirection[i].xyz);\n"
                    "        float inner = lightSpot[i].x;\n"
                    "        float outer = lightSpot[i].y;\n"
                    "        attenuation *= rho > inner ? 1.0 : (rho <= outer ? 0.0 :\n"
                    "            pow((rho - outer) / (inner - outer), lightDirection[i].w));\n";
        }
    }
    // Ambient light fades with distance and cone but not with the angle of the surface; the floor
    // of zero keeps lights behind the surface from subtracting.
    text += "        float facing = max(dot(normal, toLight), 0.0);\n"
            "        ambientSum += lightAmbient[i].rgb * attenuation;\n"
            "        diffuseSum += lightDiffuse[i].rgb * (facing * attenuation);\n";
    if (key.specular != 0) {
        // viewer comes from LightingBody, which declares it under the same specular test. The
        // check on facing keeps highlights off surfaces turned away from the light.
        text += "        vec3 halfway = normalize(toLight + viewer);\n"
                "        float shine = facing > 0.0 ? SpecularPower(max(dot(normal, halfway), 0.0)) : 0.0;\n"
                "        specularSum += lightSpecular[i].rgb * (shine * attenuation);\n";
    }
    return ForLight(text + "    }\n", light);
}

std::string LightingUniforms(const ShaderKey& key) {
    std::string text = "uniform mat3 normalMatrix;\n"
                       "uniform vec4 ambientLight;\n"
                       "uniform vec4 materialDiffuse;\n"
                       "uniform vec4 materialAmbient;\n"
                       "uniform vec4 materialSpecular;\n"
                       "uniform vec4 materialEmissive;\n"
                       "uniform float materialPower;\n";
    // GLSL has no arrays of length zero, so a lit shader without lights declares none.
    if (key.lightCount > 0) {
        for (const char* name : {"lightDiffuse", "lightSpecular", "lightAmbient", "lightPosition", "lightDirection",
                                 "lightAttenuation", "lightSpot"}) {
            text += std::string("uniform vec4 ") + name + "[" + Number(key.lightCount) + "];\n";
        }
    }
    if (key.specular != 0) {
        // pow(0, 0) is undefined in GLSL, so a power of zero or less gives 1.0 directly.
        text += "float SpecularPower(float base) {\n"
                "    return materialPower > 0.0 ? pow(base, materialPower) : 1.0;\n"
                "}\n";
    }
    return text;
}

std::string LightingBody(const ShaderKey& key) {
    // eye is declared by PositionBody only for untransformed vertices, so this text must follow
    // it; MakeShaderKey turns lighting on only for such vertices.
    std::string text = "    vec3 position = eye.xyz;\n";
    // With a zero normal every facing term is 0, which leaves only ambient and emissive light.
    text += key.hasNormal != 0 ? "    vec3 normal = normalMatrix * inNormal;\n" : "    vec3 normal = vec3(0.0);\n";
    if (key.normalizeNormals != 0) {
        text += "    normal = dot(normal, normal) > 0.0 ? normalize(normal) : normal;\n";
    }
    if (key.specular != 0) {
        // In view space the eye is at the origin. A local viewer gets its own direction at each
        // vertex; otherwise one direction, back along z, serves for all.
        text += key.localViewer != 0 ? "    vec3 viewer = -normalize(position);\n"
                                     : "    vec3 viewer = vec3(0.0, 0.0, -1.0);\n";
    }
    text += "    vec3 ambientSum = ambientLight.rgb;\n"
            "    vec3 diffuseSum = vec3(0.0);\n"
            "    vec3 specularSum = vec3(0.0);\n";
    for (uint32_t light = 0; light < key.lightCount; ++light) {
        text += LightBlock(key, light);
    }
    text += "    vec4 diffuseMaterial = " + MaterialColour(key.diffuseSource, "materialDiffuse") + ";\n";
    text += "    vDiffuse = vec4(clamp(" + MaterialColour(key.ambientSource, "materialAmbient") +
            ".rgb * ambientSum + diffuseMaterial.rgb * diffuseSum + " +
            MaterialColour(key.emissiveSource, "materialEmissive") +
            ".rgb, 0.0, 1.0), clamp(diffuseMaterial.a, 0.0, 1.0));\n";
    // Lighting replaces the specular colour but not its alpha, which FogBody may use as the fog
    // factor; 1.0 means no fog.
    const std::string specularAlpha = key.hasSpecular != 0 ? "inSpecular.a" : "1.0";
    if (key.specular != 0) {
        text += "    vSpecular = vec4(clamp(" + MaterialColour(key.specularSource, "materialSpecular") +
                ".rgb * specularSum, 0.0, 1.0), " + specularAlpha + ");\n";
    } else {
        text += "    vSpecular = vec4(0.0, 0.0, 0.0, " + specularAlpha + ");\n";
    }
    return text;
}

std::string UnlitBody(const ShaderKey& key) {
    // Missing colours fall back to opaque white and to black with alpha 1, so that modulating by
    // diffuse, adding specular and taking fog from the specular alpha change nothing.
    std::string text = key.hasDiffuse != 0 ? "    vDiffuse = inDiffuse;\n" : "    vDiffuse = vec4(1.0);\n";
    text += key.hasSpecular != 0 ? "    vSpecular = inSpecular;\n" : "    vSpecular = vec4(0.0, 0.0, 0.0, 1.0);\n";
    return text;
}

std::string PositionBody(const ShaderKey& key) {
    // The input w is a reciprocal; multiplying the position by the true w lets OpenGL's division
    // give back the same screen point while interpolation keeps its perspective. In a 640 wide
    // viewport at 0, x = 0 lands at 0.5 * 2 / 640 - 1, half a pixel inside the left edge. The
    // untransformed path scales its offset by clip.w to survive the same division. Both paths
    // declare screenZ, but only the untransformed one declares eye.
    if (key.transformed != 0) {
        // Pixel centres lie on whole coordinates here and half-way in OpenGL; rows already run top down.
        return "    float w = inPosition.w > 0.0 ? 1.0 / inPosition.w : 1.0;\n"
               "    vec2 ndc = (inPosition.xy + 0.5 - viewportMap.xy) * viewportMap.zw - 1.0;\n"
               "    gl_Position = vec4(ndc * w, (inPosition.z * 2.0 - 1.0) * w, w);\n"
               "    float screenZ = inPosition.z;\n";
    }
    // Depth 0..1 becomes -1..1; y turns over because the framebuffers hold the top row first; the offset moves
    // pixel centres as for screen positions.
    return "    vec4 eye = worldView * vec4(inPosition.xyz, 1.0);\n"
           "    vec4 clip = projection * eye;\n"
           "    gl_Position = vec4(clip.x + viewportMap.x * clip.w, viewportMap.y * clip.w - clip.y,\n"
           "                       2.0 * clip.z - clip.w, clip.w);\n"
           "    float screenZ = clip.w != 0.0 ? clip.z / clip.w : 0.0;\n";
}

std::string FogBody(const ShaderKey& key) {
    // Vertex fog stores a finished factor in vFog; table fog stores only a depth, which the
    // fragment shader turns into a factor per pixel.
    switch (key.fog) {
        case FogSource::SpecularAlpha:
            return "    vFog = vSpecular.a;\n";
        case FogSource::Vertex: {
            const std::string depth = key.rangeFog != 0 ? "length(eye.xyz)" : "eye.z";
            return "    vFog = FogFactor(" + depth + ", " + Number(key.fogMode) + ");\n";
        }
        case FogSource::Table:
            return key.fogUsesW != 0 ? "    vFog = gl_Position.w;\n" : "    vFog = screenZ;\n";
        case FogSource::None:
            break;
    }
    return "";
}

std::string ArgumentSource(uint8_t argument) {
    switch (argument & TextureArg::SelectMask) {
        case TextureArg::Diffuse:
            return "diffuse";
        case TextureArg::Texture:
            return "texel";
        case TextureArg::TFactor:
            return "textureFactor";
        case TextureArg::Specular:
            return "specular";
        default:
            // Other selectors read the result of the stage before; in stage 0 that is the diffuse
            // colour.
            return "current";
    }
}

std::string Argument(uint8_t argument) {
    std::string value = ArgumentSource(argument);
    if ((argument & TextureArg::AlphaReplicate) != 0) {
        value += ".aaaa";
    }
    if ((argument & TextureArg::Complement) != 0) {
        value = "(1.0 - " + value + ")";
    }
    return value;
}

// The operation on arguments `a` and `b` for channels `channels` (".rgb" or ".a").
std::string Operation(uint8_t op, const std::string& a, const std::string& b, const std::string& channels) {
    // The result has no outer brackets and may leave 0..1; StageBlock uses it as a whole
    // right-hand side and clamps afterwards.
    const std::string x = a + channels;
    const std::string y = b + channels;
    switch (op) {
        case TextureOp::SelectArg2:
            return y;
        case TextureOp::Modulate:
            return x + " * " + y;
        case TextureOp::Modulate2x:
            return x + " * " + y + " * 2.0";
        case TextureOp::Modulate4x:
            return x + " * " + y + " * 4.0";
        case TextureOp::Add:
            return x + " + " + y;
        case TextureOp::AddSigned:
            return x + " + " + y + " - 0.5";
        case TextureOp::AddSigned2x:
            return "(" + x + " + " + y + " - 0.5) * 2.0";
        case TextureOp::Subtract:
            return x + " - " + y;
        case TextureOp::AddSmooth:
            // Equals 1 - (1 - x) * (1 - y), so inputs in 0..1 never pass 1: 0.5 and 0.5 give 0.75.
            return x + " + " + y + " - " + x + " * " + y;
        case TextureOp::BlendDiffuseAlpha:
            return "mix(" + y + ", " + x + ", diffuse.a)";
        case TextureOp::BlendTextureAlpha:
            return "mix(" + y + ", " + x + ", texel.a)";
        case TextureOp::BlendFactorAlpha:
            return "mix(" + y + ", " + x + ", textureFactor.a)";
        case TextureOp::BlendCurrentAlpha:
            return "mix(" + y + ", " + x + ", current.a)";
        case TextureOp::BlendTextureAlphaPm:
            return x + " + " + y + " * (1.0 - texel.a)";
        default:
            break;
    }
    // These mix an alpha into the colour or need three channels at once, so they have a colour
    // form only; as alpha operations they fall through to the first argument.
    if (channels == ".rgb") {
        switch (op) {
            case TextureOp::ModulateAlphaAddColor:
                return x + " + " + a + ".a * " + y;
            case TextureOp::ModulateColorAddAlpha:
                return x + " * " + y + " + " + a + ".a";
            case TextureOp::ModulateInvAlphaAddColor:
                return "(1.0 - " + a + ".a) * " + y + " + " + x;
            case TextureOp::ModulateInvColorAddAlpha:
                return "(1.0 - " + x + ") * " + y + " + " + a + ".a";
            case TextureOp::DotProduct3:
                // Maps 0..1 to -1..1 before the dot product: (1, 0.5, 0.5) with itself gives 1.
                return "vec3(dot((" + x + " - 0.5) * 2.0, (" + y + " - 0.5) * 2.0))";
            default:
                break;
        }
    }
    return x;
}

std::string StageBlock(const ShaderKey& key, uint32_t stage) {
    const StageKey& s = key.stages[stage];
    std::string text = "    {\n";
    if (s.sampled != 0) {
        const std::string coordinates =
            s.texCoordSet != StageKey::kNoTexCoords ? "vTexCoord" + Number(s.texCoordSet) : "vec2(0.0)";
        text += "        vec4 texel = texture(stageTexture" + Number(stage) + ", " + coordinates + ");\n";
    } else {
        text += "        vec4 texel = vec4(1.0);\n";
    }
    text += "        vec4 colorA = " + Argument(s.colorArg1) + ";\n";
    text += "        vec4 colorB = " + Argument(s.colorArg2) + ";\n";
    text += "        vec3 colour = " + Operation(s.colorOp, "colorA", "colorB", ".rgb") + ";\n";
    // A disabled alpha operation passes the earlier alpha on. DotProduct3 writes its result to
    // alpha as well, in place of the alpha operation, so colour must be declared before this.
    std::string alpha = "current.a";
    if (s.colorOp == TextureOp::DotProduct3) {
        alpha = "colour.r";
    } else if (s.alphaOp != TextureOp::Disable) {
        text += "        vec4 alphaA = " + Argument(s.alphaArg1) + ";\n";
        text += "        vec4 alphaB = " + Argument(s.alphaArg2) + ";\n";
        alpha = Operation(s.alphaOp, "alphaA", "alphaB", ".a");
    }
    text += "        float alpha = " + alpha + ";\n";
    // current changes only after both results are known, so the alpha operation still sees the old
    // value. Clamping per stage matters: 0.8 + 0.6 becomes 1.0 before a later stage subtracts from
    // it.
    text += "        current = clamp(vec4(colour, alpha), 0.0, 1.0);\n";
    return text + "    }\n";
}

std::string AlphaTest(uint8_t func) {
    static const char* const kComparisons[] = {"", "false", "<", "==", "<=", ">", "!=", ">="};
    if (func == 0) {
        return "";
    }
    // Alpha is rounded to the 0..255 steps in which it meets alphaRef: 0.5 gives floor(128.0) =
    // 128.
    const std::string level = "floor(current.a * 255.0 + 0.5)";
    // func indexes the table directly, so it must stay below 8; AlphaFuncOf turns Always into 0.
    const std::string passes =
        func == Compare::Never ? std::string("false") : level + " " + kComparisons[func] + " alphaRef";
    return "    if (!(" + passes + ")) {\n        discard;\n    }\n";
}

} // namespace

std::string VertexShaderSource(const ShaderKey& key) {
    std::string text = "#version 330 core\n";
    text += "layout(location = " + Number(AttributeLocation::Position) + ") in vec4 inPosition;\n";
    if (key.hasNormal != 0) {
        text += "layout(location = " + Number(AttributeLocation::Normal) + ") in vec3 inNormal;\n";
    }
    if (key.hasDiffuse != 0) {
        text += "layout(location = " + Number(AttributeLocation::Diffuse) + ") in vec4 inDiffuse;\n";
    }
    if (key.hasSpecular != 0) {
        text += "layout(location = " + Number(AttributeLocation::Specular) + ") in vec4 inSpecular;\n";
    }
    const uint32_t sets = key.TexCoordSetsUsed();
    for (uint32_t set = 0; set < 8; ++set) {
        if ((sets & (1u << set)) != 0) {
            text += "layout(location = " + Number(AttributeLocation::TexCoord0 + set) + ") in vec4 inTexCoord" +
                    Number(set) + ";\n";
        }
    }
    text += "uniform vec4 viewportMap;\n";
    if (key.transformed == 0) {
        text += "uniform mat4 worldView;\nuniform mat4 projection;\n";
    }
    if (key.lighting != 0) {
        text += LightingUniforms(key);
    }
    if (key.fog == FogSource::Vertex) {
        text += FogFactorFunction();
    }
    text += Varyings(key, "out");
    text += "void main() {\n";
    // The order is needed: lighting reads eye, and the fog text reads vSpecular, gl_Position or
    // screenZ.
    text += PositionBody(key);
    text += key.lighting != 0 ? LightingBody(key) : UnlitBody(key);
    for (uint32_t set = 0; set < 8; ++set) {
        if ((sets & (1u << set)) != 0) {
            text += "    vTexCoord" + Number(set) + " = inTexCoord" + Number(set) + ".xy;\n";
        }
    }
    text += FogBody(key);
    return text + "}\n";
}

std::string FragmentShaderSource(const ShaderKey& key) {
    std::string text = "#version 330 core\n";
    text += Varyings(key, "in");
    for (uint32_t stage = 0; stage < key.stageCount; ++stage) {
        if (key.stages[stage].sampled != 0) {
            text += "uniform sampler2D stageTexture" + Number(stage) + ";\n";
        }
    }
    text += "uniform vec4 textureFactor;\n";
    if (key.fog != FogSource::None) {
        text += "uniform vec4 fogColor;\n";
    }
    if (key.fog == FogSource::Table) {
        text += FogFactorFunction();
    }
    if (key.alphaFunc != 0) {
        text += "uniform float alphaRef;\n";
    }
    text += "out vec4 fragColour;\n";
    text += "void main() {\n"
            "    vec4 diffuse = vDiffuse;\n"
            "    vec4 specular = vSpecular;\n"
            "    vec4 current = diffuse;\n";
    for (uint32_t stage = 0; stage < key.stageCount; ++stage) {
        text += StageBlock(key, stage);
    }
    if (key.specular != 0) {
        // Specular and fog alter only rgb, so the alpha test below sees the alpha the stages left.
        text += "    current.rgb = min(current.rgb + specular.rgb, 1.0);\n";
    }
    if (key.fog != FogSource::None) {
        const std::string factor =
            key.fog == FogSource::Table ? "FogFactor(vFog, " + Number(key.fogMode) + ")" : "clamp(vFog, 0.0, 1.0)";
        text += "    current.rgb = mix(fogColor.rgb, current.rgb, " + factor + ");\n";
    }
    text += AlphaTest(key.alphaFunc);
    return text + "    fragColour = current;\n}\n";
}

} // namespace platform::d3d
