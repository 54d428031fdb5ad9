#pragma once
// A small scene laid out like the gameplay scene at its start: the camera at (0, 16, -20) looking
// down at 40 degrees, a board of 15 flat cells (3 rows of 5, cell = row * 5 + column), a few boxes
// on cells and a hero-like figure (capsule body, sphere head) on cell 12. Shared by the drawing
// tests and benchmarks.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace testing_support {

struct RenderScene {
    engine::Camera* camera = nullptr;
    std::vector<engine::GameObject*> cells;
    engine::GameObject* hero = nullptr;  // body at its position + (0, 1, 0), head above
    engine::GameObject* head = nullptr;
    static constexpr float kCellSpacing = 2.0f;

    // World position of a board cell's centre (on the ground).
    static engine::Vector3 CellPosition(int cell) {
        const int row = cell / 5, column = cell % 5;
        return {(static_cast<float>(column) - 2) * kCellSpacing, 0, -6 - static_cast<float>(row) * kCellSpacing};
    }
};

inline engine::MeshRenderer* AddMesh(engine::GameObject* go, engine::MeshShape shape, engine::Vector3 size,
                                     engine::Color color) {
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    mr->shape = shape;
    mr->size = size;
    mr->material()->setColor(color);
    return mr;
}

inline engine::GameObject* AddBox(const std::string& name, engine::Vector3 centre, engine::Vector3 size,
                                  engine::Color color) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->setPosition(centre);
    AddMesh(go, engine::MeshShape::Box, size, color);
    return go;
}

// A figure standing at `feet`: a capsule body and a sphere head, an animator with the usual states.
inline engine::GameObject* AddFighter(const std::string& name, engine::Vector3 feet, engine::Color color,
                                      engine::GameObject** headOut = nullptr) {
    auto* root = engine::GameObject::Create(name);
    root->transform()->setPosition(feet);
    auto* body = engine::GameObject::Create("Body");
    body->transform()->SetParent(root->transform(), false);
    body->transform()->setLocalPosition({0, 1, 0});
    AddMesh(body, engine::MeshShape::Capsule, {0.9f, 2, 0.9f}, color);
    auto* head = engine::GameObject::Create("Head");
    head->transform()->SetParent(root->transform(), false);
    head->transform()->setLocalPosition({0, 2.4f, 0});
    AddMesh(head, engine::MeshShape::Sphere, {0.8f, 0.8f, 0.8f}, color);
    auto* anim = root->AddComponent<engine::Animator>();
    for (const char* s : {"idle", "run", "attack", "die", "victory"}) {
        engine::AnimatorStateData st;
        st.name = s;
        st.loop = std::string(s) != "die" && std::string(s) != "attack";
        anim->states.push_back(st);
    }
    anim->Play("idle", 0);
    if (headOut) *headOut = head;
    return root;
}

inline RenderScene BuildRenderScene() {
    using namespace engine;
    RenderScene s;
    auto* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 16, -20});
    cam->transform()->setRotation(Quaternion::Euler(40, 0, 0));
    s.camera = cam->AddComponent<Camera>();
    s.camera->setBackgroundColor(Color(0.1f, 0.1f, 0.2f, 0));

    for (int i = 0; i < 15; ++i) {
        const Color c = (i / 5 + i % 5) % 2 ? Color(0.55f, 0.45f, 0.3f, 1) : Color(0.45f, 0.36f, 0.24f, 1);
        s.cells.push_back(AddBox("Cell" + std::to_string(i), RenderScene::CellPosition(i) + Vector3(0, -0.05f, 0),
                                 {1.8f, 0.1f, 1.8f}, c));
    }
    // A ground plate under the board, larger than any tile, so the floor's order is exercised.
    AddBox("Ground", {0, -0.3f, -8}, {14, 0.2f, 10}, Color(0.2f, 0.35f, 0.2f, 1));
    s.hero = AddFighter("Hero", RenderScene::CellPosition(12), Color(1, 0.85f, 0.1f, 1), &s.head);
    return s;
}

// Four coloured unit boxes standing on cells 0, 4, 6 and 14 of the board.
inline void AddBoardBoxes() {
    using namespace engine;
    const Color colours[] = {Color::red(), Color::green(), Color::blue(), Color::magenta()};
    const int cells[] = {0, 4, 6, 14};
    for (int i = 0; i < 4; ++i)
        AddBox("Box", RenderScene::CellPosition(cells[i]) + Vector3(0, 0.5f, 0), Vector3::one(), colours[i]);
}

// A fight on the board: 28 figures, 14 a side (the enemies mirrored across the board). With
// effects the heroes are outlined and every figure has a particle burst above it; step the world
// to let the particles fly.
inline void AddCrowd(bool effects) {
    using namespace engine;
    for (int i = 0; i < 28; ++i) {
        const bool enemy = i >= 14;
        Vector3 at = RenderScene::CellPosition(i % 14);
        if (enemy) at.z = -at.z;
        GameObject* f =
            AddFighter(enemy ? "Enemy" : "Hero", at, enemy ? Color(0.8f, 0.2f, 0.2f, 1) : Color(0.2f, 0.5f, 0.9f, 1));
        if (!effects) continue;
        if (!enemy) f->AddComponent<Outline>()->OutlineColor = Color::yellow();
        auto* fx = GameObject::Create("Hit");
        fx->transform()->SetParent(f->transform(), false);
        fx->transform()->setLocalPosition({0, 1.5f, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->main.startSpeed = 1;
        ps->main.startLifetime = 0.5f;
        ps->main.startSize = 0.2f;
        ps->emission.rateOverTime = 40;
        ps->Play();
    }
}

}  // namespace testing_support
