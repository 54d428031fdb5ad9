#include "flow/button_effect.h"

#include "engine/tween/shortcuts.h"
#include "framework/audio.h"
#include "gameplay/game_param.h"

void ButtonEffect::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    Tavo::Audio::Play(Tavo::AudioList::ButtonClick, 1);
    // Each click starts its own pulse; a second quick click does not cut the first short.
    engine::Ref<engine::Transform> target(transform());
    engine::DOScale(transform(), kPulseScale, kPulseTime).OnComplete([target] {
        if (engine::Transform* t = target.get()) engine::DOScale(t, 1.0f, kPulseTime);
    });
    GameParam::Haptic();
}
