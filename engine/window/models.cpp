/*
 * Loads a glTF file through tinygltf and flattens its node tree into one vertex list and one index
 * list. loadModel picks the root nodes, and Reader walks down from each, multiplying the
 * transforms on the way and baking them into positions and normals. Each mesh node that yields
 * triangles becomes a part, a range of the shared index list. Errors travel up as text, where an
 * empty string means success, and the first one ends the load. The bounding boxes are worked out
 * last, from the finished lists.
 */
#include "engine/window/models.h"

#include <algorithm>
#include <cstring>

#include <tiny_gltf.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vector_relational.hpp>

namespace engine::window {

namespace {

// A float read of element `i` of an accessor, `n` components; normalised integers become 0..1.
bool readFloats(const tinygltf::Model& m, int accessorIndex, std::size_t i, int n, float* out) {
    const tinygltf::Accessor& a = m.accessors[accessorIndex];
    if (a.bufferView < 0) return false;
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    const tinygltf::Buffer& buffer = m.buffers[view.buffer];
    int components = tinygltf::GetNumComponentsInType(a.type);
    int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (components < 0 || size < 0) return false;
    // A stride of 0 means tightly packed elements: three floats are then 12 bytes apart.
    std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(components * size);
    std::size_t at = view.byteOffset + a.byteOffset + i * stride;
    // The whole element must end inside the buffer, not just start there.
    if (at + static_cast<std::size_t>(components * size) > buffer.data.size()) return false;
    const unsigned char* p = buffer.data.data() + at;
    for (int k = 0; k < n; ++k) {
        // Components the file lacks read as 1, so an RGB colour asked for as four gets an alpha of
        // 1.
        if (k >= components) {
            out[k] = 1.0f;
            continue;
        }
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied bytewise because the offset comes from the file and need not be aligned
                // for a float.
                std::memcpy(&out[k], p + k * 4, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[k] = p[k] / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p + k * 2, 2);
                out[k] = v / 65535.0f;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// Widens the three index types to 32 bits. The value is not compared with the vertex count here;
// `primitive` does that.
bool readIndex(const tinygltf::Model& m, int accessorIndex, std::size_t i, std::uint32_t& out) {
    const tinygltf::Accessor& a = m.accessors[accessorIndex];
    if (a.bufferView < 0) return false;
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    const tinygltf::Buffer& buffer = m.buffers[view.buffer];
    int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (size <= 0) return false;
    std::size_t at = view.byteOffset + a.byteOffset + i * (view.byteStride ? view.byteStride : size);
    if (at + static_cast<std::size_t>(size) > buffer.data.size()) return false;
    const unsigned char* p = buffer.data.data() + at;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out = p[0];
            return true;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            out = v;
            return true;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            std::memcpy(&out, p, 4);
            return true;
        default:
            return false;
    }
}

glm::mat4 nodeMatrix(const tinygltf::Node& n) {
    // A full matrix takes the place of the separate translation, rotation and scale. glTF and glm
    // both store it column by column, so the numbers are copied in order.
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
        return m;
    }
    // Built as translation * rotation * scale, so a point is scaled first and moved last. Whatever
    // the node leaves out stays the identity.
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// A point of three numbers from a glTF value; false when it is anything else.
bool readPoint(const tinygltf::Value& v, glm::vec3& out) {
    if (!v.IsArray() || v.ArrayLen() != 3) return false;
    for (int k = 0; k < 3; ++k) {
        if (!v.Get(k).IsNumber()) return false;
        out[k] = static_cast<float>(v.Get(k).GetNumberAsDouble());
    }
    return true;
}

// The mesh's `inside` box (see models.h) placed by `world`, which may move and scale it but not turn it.
std::string readInside(const tinygltf::Value& extras, const glm::mat4& world, std::optional<Box>& out) {
    // Having no box is not an error; `out` stays as it was.
    if (!extras.IsObject() || !extras.Has("inside")) return "";
    const tinygltf::Value& inside = extras.Get("inside");
    Box box;
    if (!inside.IsObject() || !readPoint(inside.Get("min"), box.min) ||
        !readPoint(inside.Get("max"), box.max) || glm::any(glm::greaterThanEqual(box.min, box.max)))
        return "extras \"inside\" is not {\"min\": [x, y, z], \"max\": [x, y, z]} with min below max";
    // world[i][j] with i != j is how much the box's axis i leaks into axis j. It must be exactly
    // 0, as a turned box could not be held as a min and a max. The matrix includes the parents, so
    // their turns count too.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j && world[i][j] != 0.0f) return "extras \"inside\": the node turns the room's box";
    // A mesh with a box that is used by two nodes also ends up here.
    if (out) return "extras \"inside\": a second room in the file";
    glm::vec3 a(world * glm::vec4(box.min, 1.0f)), b(world * glm::vec4(box.max, 1.0f));
    // A negative scale swaps the corners: x from 1 to 3 scaled by -1 gives -1 and -3, which min
    // and max put back in order.
    out = Box{glm::min(a, b), glm::max(a, b)};
    return "";
}

// Appends to the ModelData it was given and holds only references, so the model and the data must
// outlive it. After an error the data is left half filled, and loadModel drops it.
class Reader {
public:
    Reader(const tinygltf::Model& m, ModelData& out) : m_(m), out_(out) {}

    std::string node(int index, const glm::mat4& parent, int depth) {
        // The depth limit also ends the walk when nodes name each other as children in a circle.
        if (index < 0 || index >= static_cast<int>(m_.nodes.size()) || depth > 64)
            return "a node out of range";
        const tinygltf::Node& n = m_.nodes[index];
        glm::mat4 world = parent * nodeMatrix(n);
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(m_.meshes.size()))
                return "node " + std::to_string(index) + ": no such mesh";
            // The part starts at the current end of the index list and its count is the growth
            // since then: from 300 to 336 is 36 indices, or 12 triangles.
            ModelPart part{n.name, static_cast<std::uint32_t>(out_.indices.size())};
            const tinygltf::Mesh& mesh = m_.meshes[n.mesh];
            for (const auto& p : mesh.primitives)
                if (auto e = primitive(p, world); !e.empty()) return "mesh \"" + mesh.name + "\": " + e;
            if (auto e = readInside(mesh.extras, world, out_.inside); !e.empty())
                return "mesh \"" + mesh.name + "\": " + e;
            part.count = static_cast<std::uint32_t>(out_.indices.size()) - part.first;
            // A mesh of only points or lines adds no indices and so gets no part; the box pass in
            // loadModel needs at least one index in each.
            if (part.count > 0) out_.parts.push_back(part);
        }
        // Children come after the part is closed, so its range holds this node's own mesh alone.
        for (int child : n.children)
            if (auto e = node(child, world, depth + 1); !e.empty()) return e;
        return "";
    }

private:
    std::string primitive(const tinygltf::Primitive& p, const glm::mat4& world) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) return "";  // points and lines are not drawn
        auto position = p.attributes.find("POSITION");
        if (position == p.attributes.end()) return "a primitive without POSITION";
        auto normal = p.attributes.find("NORMAL");
        auto colour = p.attributes.find("COLOR_0");
        auto cells = p.attributes.find("TEXCOORD_0");
        auto share = p.attributes.find("TEXCOORD_1");
        auto glass = p.attributes.find("COLOR_1");
        glm::vec4 base(1.0f);
        float slot = kFixed;
        if (p.material >= 0 && p.material < static_cast<int>(m_.materials.size())) {
            const auto& mat = m_.materials[p.material];
            const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) base = glm::vec4(f[0], f[1], f[2], f[3]);
            // The material's exact name picks the slot; any other name, or no material, stays
            // kFixed.
            if (mat.name == "paint") slot = kPaint;
            if (mat.name == "paint_band") slot = kBand;
        }
        // The inverse transpose keeps normals square to the surface under uneven scale: with x
        // doubled, a slope's normal (1, 1, 0) becomes (0.5, 1, 0), where the plain matrix would
        // give (2, 1, 0).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        // Indices in the file count from 0 for each primitive, so they are shifted by the vertices
        // already stored: after 24 vertices, index 5 becomes 29.
        auto first = static_cast<std::uint32_t>(out_.vertices.size());
        std::size_t count = m_.accessors[position->second].count;
        for (std::size_t i = 0; i < count; ++i) {
            ModelVertex v{};
            // These values stand when the file lacks the attribute: a normal pointing up and plain
            // white.
            float xyz[3], nrm[3] = {0, 1, 0}, rgba[4] = {1, 1, 1, 1};
            if (!readFloats(m_, position->second, i, 3, xyz)) return "POSITION cannot be read";
            if (normal != p.attributes.end() && !readFloats(m_, normal->second, i, 3, nrm))
                return "NORMAL cannot be read";
            if (colour != p.attributes.end() && !readFloats(m_, colour->second, i, 4, rgba))
                return "COLOR_0 cannot be read";
            float uv[2] = {0, 0}, part[2] = {0, 0}, pane[4] = {0, 0, 0, 1};
            if (cells != p.attributes.end() && !readFloats(m_, cells->second, i, 2, uv))
                return "TEXCOORD_0 cannot be read";
            if (share != p.attributes.end() && !readFloats(m_, share->second, i, 2, part))
                return "TEXCOORD_1 cannot be read";
            if (glass != p.attributes.end() && !readFloats(m_, glass->second, i, 4, pane))
                return "COLOR_1 cannot be read";
            v.uv = glm::vec2(uv[0], uv[1]);
            v.share = glm::vec2(part[0], part[1]);
            v.glass = glm::vec3(pane[0], pane[1], pane[2]) * glm::vec3(base);
            // A single vertex with a non-zero share marks the whole model.
            if (v.share != glm::vec2(0.0f)) out_.patterned = true;
            v.position = glm::vec3(world * glm::vec4(xyz[0], xyz[1], xyz[2], 1.0f));
            // The matrix carries scale, so the length has to be brought back to 1.
            v.normal = glm::normalize(normalMatrix * glm::vec3(nrm[0], nrm[1], nrm[2]));
            // Vertices in a paint slot drop the file's colour and base colour for white. The slot
            // itself travels in the fourth component below, so the file's alpha is not kept.
            glm::vec3 c =
                slot == kFixed ? glm::vec3(rgba[0], rgba[1], rgba[2]) * glm::vec3(base) : glm::vec3(1.0f);
            v.colour = glm::vec4(c, slot);
            out_.vertices.push_back(v);
        }
        if (p.indices >= 0) {
            std::size_t n = m_.accessors[p.indices].count;
            for (std::size_t i = 0; i < n; ++i) {
                std::uint32_t index = 0;
                // Checked against this primitive's own count, so an index cannot reach into
                // another primitive's vertices or past the end of the list, which the box loops in
                // loadModel rely on.
                if (!readIndex(m_, p.indices, i, index) || index >= count) return "an index out of range";
                out_.indices.push_back(first + index);
            }
        } else {
            // Without an index list the vertices are taken in order, three to a triangle.
            for (std::size_t i = 0; i < count; ++i)
                out_.indices.push_back(first + static_cast<std::uint32_t>(i));
        }
        return "";
    }

    const tinygltf::Model& m_;
    ModelData& out_;
};

}  // namespace

std::optional<ModelData> loadModel(const std::filesystem::path& file, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string warning, problem;
    // Any other extension is read as the JSON text form.
    bool binary = file.extension() == ".glb";
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &problem, &warning, file.string())
                     : loader.LoadASCIIFromFile(&model, &problem, &warning, file.string());
    if (!ok) {
        error = file.string() + ": " + (problem.empty() ? "not a glTF 2.0 file" : problem);
        return std::nullopt;
    }
    ModelData data;
    Reader reader(model, data);
    std::vector<int> roots;
    // Without a valid default scene the first one is used; with no scenes at all nothing is
    // walked, and the load ends at the "no triangles" error.
    if (model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size()))
        roots = model.scenes[model.defaultScene].nodes;
    else if (!model.scenes.empty())
        roots = model.scenes.front().nodes;
    for (int root : roots)
        if (auto e = reader.node(root, glm::mat4(1.0f), 0); !e.empty()) {
            error = file.string() + ": " + e;
            return std::nullopt;
        }
    // Each stored index points at a stored vertex, so past this check the vertex list is not empty
    // and front() below is valid.
    if (data.indices.empty() || data.indices.size() % 3 != 0) {
        error = file.string() + ": no triangles to draw";
        return std::nullopt;
    }
    // Starting from a real vertex and not from zero keeps the origin out of the box of a model
    // that lies away from it.
    data.min = data.max = data.vertices.front().position;
    for (const auto& v : data.vertices) {
        data.min = glm::min(data.min, v.position);
        data.max = glm::max(data.max, v.position);
    }
    // A part knows only its index range, so its vertices are reached through the indices; shared
    // ones are simply visited again.
    for (ModelPart& part : data.parts) {
        part.min = part.max = data.vertices[data.indices[part.first]].position;
        for (std::uint32_t i = part.first; i < part.first + part.count; ++i) {
            part.min = glm::min(part.min, data.vertices[data.indices[i]].position);
            part.max = glm::max(part.max, data.vertices[data.indices[i]].position);
        }
    }
    return data;
}

}  // namespace engine::window
