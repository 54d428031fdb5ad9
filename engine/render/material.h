#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/resources.h"
#include "engine/math/color.h"

namespace engine {

// Surface settings of a renderer: a shader name and properties by name. Materials are content,
// loaded from content/resources/Materials/<name>.json with Resources::Load<Material>("Materials/<name>"):
//   {"shader": "Standard", "colors": {"_Color": "#ff0000"}, "floats": {"_Glossiness": 0.5},
//    "textures": {"_MainTex": "Textures/Stone"}}
// Reference fields name one as {"asset": "Materials/<name>"}. A loaded material is shared by every
// renderer that uses it; change a renderer's own copy (RendererComponent::material()) to change one object.
class Material : public ScriptableObject {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";

    Material();
    // A copy with the same properties, named "<name> (Instance)".
    static std::unique_ptr<Material> InstanceOf(const Material& source);

    const std::string& shader() const { return shader_; }
    void setShader(std::string s) { shader_ = std::move(s); }

    // The main colour, the "_Color" property (white on a new material).
    Color color() const { return GetColor(kColor); }
    void setColor(const Color& c) { SetColor(kColor, c); }
    // The main texture's resource path, the "_MainTex" property.
    std::string mainTexture() const { return GetTexture(kMainTex); }
    void setMainTexture(std::string path) { SetTexture(kMainTex, std::move(path)); }

    void SetFloat(std::string_view name, float value);
    // 0 when the material has no such float.
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    // Clear (0, 0, 0, 0) when the material has no such colour.
    Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::string path);
    // Empty when the material has no such texture.
    std::string GetTexture(std::string_view name) const;
    // True when a float, colour or texture of that name is set.
    bool HasProperty(std::string_view name) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, std::string>& textures() const { return textures_; }

    template <class V_>
    void Reflect(V_& v_) {
        v_("shader", shader_);
        v_("colors", colors_);
        v_("floats", floats_);
        v_("textures", textures_);
    }

private:
    std::string shader_ = "Standard";
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::string> textures_;
};

}  // namespace engine
