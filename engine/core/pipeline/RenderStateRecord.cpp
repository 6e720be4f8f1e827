/*
 * Fills render-state records from the device or from a default, and sends a record's texture
 * states back to the device. The default lives in the pipeline module's state: it is filled with
 * built-in values while the engine is not yet started, and afterwards new records are copied from
 * it. Reading and creating records need a started engine and raise an error otherwise. A cluster
 * without a record of its own falls back to the same module default, so changing that one record
 * affects every such user.
 */
#include "engine/core/pipeline/RenderStateRecord.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "engine/core/pipeline/PipelineRecords.h"

namespace engine {
namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kNoAddressMode = 0;

// The values are given by position, so they must keep the order of the record's fields; a field
// inserted in the struct shifts the ones after it.
constexpr RenderStateRecord kBuiltInDefault{
    RenderStateRecordPerspective | RenderStateRecordZTest | RenderStateRecordZWrite,
    ShadeModeGouraud,
    BlendSrcAlpha,
    BlendInvSrcAlpha,
    nullptr,
    TextureAddressWrap,
    TextureAddressWrap,
    TextureFilterLinear,
    kOpaqueWhite,
    0, // no fog type
    kOpaqueWhite,
    nullptr,
};

struct FlagState {
    RenderStateId state;
    std::uint32_t flag;
};

// Pairs each on/off state of the device with its bit in the record, so a further flag needs only a
// row here to be read.
constexpr FlagState kFlagStates[] = {
    {RenderStateTexturePerspective, RenderStateRecordPerspective},
    {RenderStateZTestEnable, RenderStateRecordZTest},
    {RenderStateZWriteEnable, RenderStateRecordZWrite},
    {RenderStateDeferTranslucent, RenderStateRecordDeferTranslucent},
    {RenderStateVertexAlphaEnable, RenderStateRecordVertexAlpha},
};

bool EngineStarted() {
    if (engineInstance == nullptr || engineInstance->status != EngineStatusStarted) {
        RaiseCoreError(ErrorEngineNotStarted);
        return false;
    }
    return true;
}

// The state's value as the device answered it, into the word; false when the device did not answer.
bool Read(RenderStateId state, std::uint32_t& word) {
    // The call works on a pointer-sized value, while the record keeps 32-bit words. The word's
    // present content goes in first, so a call that writes nothing leaves the word unchanged.
    std::uintptr_t value = word;
    const bool answered = RenderStateGet(state, &value) != 0;
    word = static_cast<std::uint32_t>(value);
    return answered;
}

template <typename Pointer>
void ReadPointer(RenderStateId state, Pointer*& pointer) {
    auto value = reinterpret_cast<std::uintptr_t>(pointer);
    RenderStateGet(state, &value);
    pointer = reinterpret_cast<Pointer*>(value);
}

} // namespace

RenderStateRecord* RenderStateRecordCreate(std::int32_t fromDevice) {
    if (!EngineStarted()) {
        return nullptr;
    }
    auto* record = static_cast<RenderStateRecord*>(EngineMalloc(sizeof(RenderStateRecord)));
    if (record == nullptr) {
        return nullptr;
    }
    *record = {};
    // The record was zeroed above because the device readers pass in what a word already holds;
    // without that, an unanswered state could keep leftover heap bytes.
    return fromDevice != 0 ? RenderStateRecordReadDevice(record) : RenderStateRecordSetDefault(record);
}

void RenderStateRecordDestroy(RenderStateRecord* record) {
    if (record == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return;
    }
    EngineFree(record);
}

RenderStateRecord* RenderStateRecordReadDevice(RenderStateRecord* record) {
    if (record == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    if (!EngineStarted()) {
        return nullptr;
    }
    record->flags = 0;
    for (const FlagState& flagState : kFlagStates) {
        // Starts at 0 for each state, so a call that writes nothing leaves the flag clear instead
        // of repeating the previous state's answer. Any nonzero value counts as on.
        std::uintptr_t value = 0;
        RenderStateGet(flagState.state, &value);
        if (value != 0) {
            record->flags |= flagState.flag;
        }
    }
    Read(RenderStateShadeMode, record->shadeMode);
    Read(RenderStateSrcBlend, record->srcBlend);
    Read(RenderStateDestBlend, record->destBlend);
    ReadPointer(RenderStateTextureRaster, record->textureRaster);
    // A device whose axes differ answers the common address with 0, which is no mode: each axis is read instead.
    if (Read(RenderStateTextureAddress, record->addressU) && record->addressU != kNoAddressMode) {
        record->addressV = record->addressU;
    } else {
        Read(RenderStateTextureAddressU, record->addressU);
        Read(RenderStateTextureAddressV, record->addressV);
    }
    Read(RenderStateTextureFilter, record->textureFilter);
    Read(RenderStateBorderColor, record->borderColor);
    Read(RenderStateFogType, record->fogType);
    Read(RenderStateFogColor, record->fogColor);
    ReadPointer(RenderStateFogTable, record->fogTable);
    return record;
}

RenderStateRecord* RenderStateRecordGetDefault() {
    if (!EngineStarted()) {
        return nullptr;
    }
    // This is the module's own record and not a copy: a write through it changes what later
    // records start from.
    return &PipelineModuleGetState()->defaultRenderState;
}

RenderStateRecord* RenderStateRecordSetDefault(RenderStateRecord* record) {
    if (record == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    PipelineModuleState* module = PipelineModuleGetState();
    // Once the engine runs, the module's record is the source, including any changes made to it.
    // Passing that record itself then leaves it as it is and does not restore the built-in values.
    if (engineInstance != nullptr && engineInstance->status == EngineStatusStarted && module != nullptr) {
        *record = module->defaultRenderState;
        return record;
    }
    // Before the start, only the module's own record may be filled. Any other would have to copy a
    // default that may not be set up yet, so it gets the error.
    if (module == nullptr || record != &module->defaultRenderState) {
        RaiseCoreError(ErrorEngineNotStarted);
        return nullptr;
    }
    *record = kBuiltInDefault;
    return record;
}

const RenderStateRecord* RenderStateRecordOfCluster(const Cluster* cluster) {
    if (cluster != nullptr && cluster->data != nullptr && cluster->used > 0) {
        // The cluster's data is taken as an array of records and its first one is returned, still
        // owned by the cluster.
        return static_cast<const RenderStateRecord*>(cluster->data);
    }
    return RenderStateRecordGetDefault();
}

std::int32_t RenderStateRecordApplyTexture(const RenderStateRecord* record) {
    // Without a raster, the filter and addressing on the device are left as they were.
    if (record->textureRaster == nullptr) {
        return RenderStateSet(RenderStateTextureRaster, 0);
    }
    std::int32_t applied =
        RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(record->textureRaster));
    // Combined with & and not &&, so the remaining states are still set after one is refused,
    // while a single 0 makes the result 0.
    applied &= RenderStateSet(RenderStateTextureFilter, record->textureFilter);
    if (record->addressU == record->addressV) {
        applied &= RenderStateSet(RenderStateTextureAddress, record->addressU);
    } else {
        applied &= RenderStateSet(RenderStateTextureAddressU, record->addressU);
        applied &= RenderStateSet(RenderStateTextureAddressV, record->addressV);
    }
    return applied;
}

} // namespace engine
