#pragma once

#include "shell/Neighbours.h"
#include "shell/Renderable.h"
#include "util/2d/Bitmap.h"
#include "util/RefPtr.h"

#include <memory>

// Stands in for the window stack until the screens exist: from the stack's start to its shut-down it shows the test
// card of the interface folder in the middle of the frame, drawn by the 2D layer where the stack draws.
class StartupCard : public shell::ScreenServices {
public:
    static constexpr std::int32_t kWindowStackPriority = 10000;
    static constexpr std::int32_t kCardWidth = 320;
    static constexpr std::int32_t kCardHeight = 200;

    void StartUp() override;
    void ShutDown() override;

private:
    class Card : public shell::Renderable {
    public:
        Card();
        void Render() override;
        std::int32_t GetRenderKind() override { return 0; }

    private:
        QN_Util::RefPtr<QN_Util::Bitmap> bitmap_;
    };

    std::unique_ptr<Card> card_;
};
