/*
 * Drains SDL's event queue and hands each event to the engine, the focused input field or the
 * platform bridge. Pointer positions are first converted to canvas units with y pointing up.
 * Mouse, touch and text take separate paths, and the flags kept between calls pair button presses
 * with releases and notice when focus returns.
 */
#include "app/window_input.hpp"

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/input_field.hpp"
#include "util/android_bridge.hpp"

namespace app {
namespace {
// SDL's renderer already reports mouse positions in logical (canvas) pixels, y down, letterbox
// removed; touch positions come as 0..1 of the logical canvas.
engine::Vec2 MouseToCanvas(const engine::SdlRenderer& r, int x, int y) {
  // Flips y: on a canvas 1000 high, a mouse y of 200 becomes 800.
  return {static_cast<float>(x), r.canvasSize().y - static_cast<float>(y)};
}
// Scales as well as flips: a touch y of 0.25 on a canvas 1000 high becomes 750.
engine::Vec2 TouchToCanvas(const engine::SdlRenderer& r, float x, float y) {
  return {x * r.canvasSize().x, (1.f - y) * r.canvasSize().y};
}
}  // namespace

void WindowInput::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; without this test one
        // touch would be posted twice, here and through the finger events.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          engine_.PostPointer(
              {engine::PointerEventType::Down, MouseToCanvas(renderer_, e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only after a press seen here, so the engine gets no Up without its
        // Down.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
          mouseDown_ = false;
          engine_.PostPointer(
              {engine::PointerEventType::Up, MouseToCanvas(renderer_, e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        // Movement with no button held is not posted, so the engine hears of drags but not of
        // hovering.
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
          engine_.PostPointer(
              {engine::PointerEventType::Move, MouseToCanvas(renderer_, e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // SDL_GetMouseState answers in window coordinates, which the renderer's logical size does
        // not adjust, hence WindowToCanvas here rather than MouseToCanvas.
        SDL_GetMouseState(&x, &y);
        engine::PointerEvent p{engine::PointerEventType::Scroll,
                               renderer_.WindowToCanvas({float(x), float(y)})};
        // A flipped wheel reports the opposite sign, so it is negated to give both settings the
        // same direction.
        p.scroll = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        engine_.PostPointer(p);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        engine::Vec2 canvas = TouchToCanvas(renderer_, e.tfinger.x, e.tfinger.y);
        auto type = e.type == SDL_FINGERDOWN ? engine::PointerEventType::Down
                    : e.type == SDL_FINGERUP ? engine::PointerEventType::Up
                                             : engine::PointerEventType::Move;
        // The finger's id goes with the event, narrowed from SDL's 64-bit value to int.
        engine_.PostPointer({type, canvas, 0, static_cast<int>(e.tfinger.fingerId)});
        break;
      }
      case SDL_TEXTINPUT:
        // Typed text is dropped when no field has focus.
        if (auto* field = engine::InputField::Focused()) field->InsertText(e.text.text);
        break;
      case SDL_TEXTEDITING:
        // The input method's composition (pinyin before a character is chosen), shown at the caret.
        if (auto* field = engine::InputField::Focused()) field->SetComposition(e.edit.text, e.edit.start);
        break;
      case SDL_KEYDOWN:
        // While a composition is open these keys belong to the input method; handling them here
        // too would edit the text already entered behind it.
        if (auto* field = engine::InputField::Focused(); field && field->composition().empty()) {
          switch (e.key.keysym.sym) {
            case SDLK_BACKSPACE:
              field->Backspace();
              break;
            case SDLK_DELETE:
              field->Delete();
              break;
            case SDLK_LEFT:
              field->MoveCaret(-1);
              break;
            case SDLK_RIGHT:
              field->MoveCaret(1);
              break;
            case SDLK_HOME:
              field->SetCaretPosition(0);
              break;
            case SDLK_END:
              field->SetCaretPosition(field->length());
              break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
              field->Submit();
              break;
            case SDLK_v:
              // Only Ctrl+V pastes; a plain v arrives as text input.
              if ((e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                if (char* clip = SDL_GetClipboardText()) {
                  field->Paste(clip);
                  // SDL allocates the clipboard text and the caller must free it.
                  SDL_free(clip);
                }
              }
              break;
            default:
              break;
          }
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          // hadFocus_ starts true, so the focus gained as the window first opens is not reported
          // as a return; a loss must come first.
          if (!hadFocus_) AndroidBridge::Get().NotifyForeground();
          hadFocus_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          hadFocus_ = false;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace app
