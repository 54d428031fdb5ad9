#include "flow/sumup_canvas.h"

#include "engine/ui/canvas.h"

void SumupCanvasController::Show() {
    gameObject()->SetActive(true);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
}
