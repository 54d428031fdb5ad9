/*
 * Registers the framework's component types with the engine under fixed names and then the menu
 * actions, behind a guard that turns repeated calls into no-ops.
 */
#include "framework/register.h"

#include "engine/core/types.h"
#include "framework/audio.h"
#include "framework/camera_fit.h"
#include "framework/csv_reader.h"
#include "framework/frame_animation.h"
#include "framework/health.h"
#include "framework/player_prefs.h"
#include "framework/pool.h"
#include "framework/pressable_button.h"
#include "framework/save_file.h"
#include "framework/timing.h"
#include "framework/ui_state.h"

namespace Tavo {

void RegisterFrameworkTypes() {
    static bool done = false;
    if (done) return;
    // Set before the first registration, so a nested call returns at once.
    done = true;
    // The name is a string of its own, so renaming a class does not change it. Types inside the
    // Tavo namespace carry the "Tavo." prefix and global ones stand bare: Health becomes
    // "Tavo.Health", ::AudioState becomes "AudioState".
    engine::Types::Register<FileDelegate>("Tavo.FileDelegate");
    engine::Types::Register<Scheduler>("Tavo.Scheduler");
    engine::Types::Register<PoolManager>("Tavo.PoolManager");
    engine::Types::Register<::PoolEvent>("PoolEvent");
    engine::Types::Register<::PlayerPrefsDemo>("PlayerPrefsDemo");
    engine::Types::Register<AudioInitiator>("Tavo.AudioInitiator");
    engine::Types::Register<::AudioState>("AudioState");
    engine::Types::Register<::MusicState>("MusicState");
    engine::Types::Register<::CSVReader>("CSVReader");
    // This is Tavo::UI::Button, the press-and-hold class, not the engine::Button it derives from.
    engine::Types::Register<UI::Button>("Tavo.UI.Button");
    engine::Types::Register<SpriteAnimation>("Tavo.SpriteAnimation");
    engine::Types::Register<ImageAnimation>("Tavo.ImageAnimation");
    engine::Types::Register<MeshAnimation>("Tavo.MeshAnimation");
    engine::Types::Register<Health>("Tavo.Health");
    engine::Types::Register<HealthManager>("Tavo.HealthManager");
    engine::Types::Register<::HealthBarHandler>("HealthBarHandler");
    engine::Types::Register<::TestBehaviour>("TestBehaviour");
    engine::Types::Register<::CameraAspect3D>("CameraAspect3D");
    engine::Types::Register<::AspectRaito>("AspectRaito");
    engine::Types::Register<::UIState>("UIState");
    engine::Types::Register<::Loader>("Loader");
    engine::Types::Register<::Alerter>("Alerter");
    RegisterMenuActions();
}

}  // namespace Tavo
