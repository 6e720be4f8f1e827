/*
 * Shows a fixed-size picture through a Renderable that exists from StartUp to ShutDown.
 */
#include "shell/program/StartupCard.h"

#include "shell/SharedState.h"

namespace {

constexpr const char* kCardFile = "testcard.bmp";
constexpr std::int32_t kLinearFilter = 1;

} // namespace

StartupCard::Card::Card()
    : Renderable(kWindowStackPriority, "InterfaceController"), bitmap_(new QN_Util::Bitmap(kCardFile, 0, "")) {
    // The frame size is read once, here: a width of 800 gives left (800 - 320) / 2 = 240 and right
    // 560, and a later resize does not move the card.
    const std::int32_t left = (shell::AppRecord.width - kCardWidth) / 2;
    const std::int32_t top = (shell::AppRecord.height - kCardHeight) / 2;
    bitmap_->destination = {left, top, left + kCardWidth, top + kCardHeight};
    bitmap_->dirty = true;
}

void StartupCard::Card::Render() {
    bitmap_->Draw(kLinearFilter);
}

void StartupCard::StartUp() {
    card_ = std::make_unique<Card>();
}

void StartupCard::ShutDown() {
    card_.reset();
}
