#pragma once
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"

// The boot scene's component: reads the stored progress into GameParam and loads the gameplay
// scene asynchronously.
class StartSceneController : public engine::Behaviour {
public:
    void Start() override;
    engine::Coroutine LoadAsyncScene(std::string sceneName);

    ENGINE_NO_FIELDS(engine::Behaviour)

    // Stored texts as the start-up reads them; an unreadable one gives the key's default and a warning.
    static std::int64_t ReadMoney(const std::string& key, std::int64_t fallback);
    static bool ReadBool(const std::string& key, bool fallback);
    // A stored int that must lie from `lowest` to `highest`.
    static std::int32_t ReadInt(const std::string& key, std::int32_t fallback, std::int32_t lowest,
                                std::int32_t highest);
};
