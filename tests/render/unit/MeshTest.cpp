// Generated primitives, mesh checks and building, materials, and PNG pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "TempDir.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Checks mesh generation and handling, materials and PNG files, with each test building its own
// data and sharing nothing. The primitive tests ask a generated mesh for its bounds, then walk its
// index list three at a time and compare each triangle's winding with its stored normals or an
// expected direction. Later tests feed hand-made meshes to the validity check and the builder,
// whose output goes through the same winding test. The first test is driven by a table of makers
// and expected sizes.
struct Shape {
    const char* name;
    std::function<MeshRef()> make;
    Vec3 size; // expected bounds size
};

// Every closed primitive is convex and centred on the origin: each face must look away from the
// centre (a flipped face would be culled and leave a hole), and together they must close the shape.
TEST(PrimitivesTest, ClosedShapesFaceOutwardAndHaveTheirSize) {
    // The makers are called in the loop, after the trace is set, so a failure names its shape.
    // Round shapes use side counts divisible by four, which lets corners land on both the x and z
    // axes. Turned by half a step, a 12-sided ring of radius 0.5 would be 0.966 wide and miss the
    // 0.02 tolerance.
    const Shape shapes[] = {
        {"box",
         [] {
             return Primitives::Box({2, 1, 4}, Color::White(), 5);
         },
         {2, 1, 4}},
        {"rounded box",
         [] {
             return Primitives::RoundedBox({2, 1, 4}, 0.3f, 3);
         },
         {2, 1, 4}},
        {"fully rounded box",
         [] {
             // A radius of 5 is far more than half the side, so it has to be limited for the
             // bounds to stay 1.
             return Primitives::RoundedBox({1, 1, 1}, 5.0f, 4, Color::White(), true);
         },
         {1, 1, 1}},
        {"cylinder", [] { return Primitives::Cylinder(0.5f, 2, 12); }, {1, 2, 1}},
        {"cone", [] { return Primitives::Cone(1, 2, 4); }, {2, 2, 2}},
        {"capsule", [] { return Primitives::Capsule(0.5f, 3, 12); }, {1, 3, 1}},
        {"sphere", [] { return Primitives::Sphere(1, 12); }, {2, 2, 2}},
        {"capsule shorter than its caps", [] { return Primitives::Capsule(1, 0.5f, 8); }, {2, 2, 2}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        MeshRef m = s.make();
        ASSERT_TRUE(m->IsValid());
        ASSERT_GT(m->triangleCount(), 0u);
        Vec3 size = m->bounds().Size();
        EXPECT_NEAR(size.x, s.size.x, 0.02f);
        EXPECT_NEAR(size.y, s.size.y, 0.02f);
        EXPECT_NEAR(size.z, s.size.z, 0.02f);
        // This is a squared length, so the centre may be off by at most 0.01.
        EXPECT_NEAR(m->bounds().center.SqrLength(), 0.0f, 1e-4f);
        Vec3 areaSum;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                 c = m->positions[m->indices[i + 2]];
            // The cross product points the way the winding faces, and its length is twice the
            // triangle's area.
            Vec3 n = Vec3::Cross(b - a, c - a);
            areaSum += n;
            // The average of the corners is also the direction from the centre, as the shape sits
            // on the origin. The small negative limit lets a triangle of no area pass.
            EXPECT_GT(Vec3::Dot(n, (a + b + c) / 3.0f), -1e-5f) << "triangle " << i / 3 << " faces inwards";
            // A smooth normal may lean away from the face, so it need only lie on the same side.
            EXPECT_GT(Vec3::Dot(m->normals[m->indices[i]], n), -1e-4f) << "normal against the winding";
        }
        // A closed surface's area vectors cancel out.
        EXPECT_LT(areaSum.Length(), 1e-3f);
    }
}

TEST(PrimitivesTest, FlatPiecesFaceTheirWayAndSplitForTheBend) {
    // Two by six cells share their corners: 3 × 7 = 21 vertices, and two triangles per cell make
    // 24.
    MeshRef plane = Primitives::Plane(10, 30, 2, 6);
    EXPECT_EQ(plane->vertexCount(), 3u * 7u);
    EXPECT_EQ(plane->triangleCount(), 2u * 2u * 6u);
    MeshRef quad = Primitives::Quad(2, 1);
    struct Case {
        MeshRef mesh;
        Vec3 facing;
    };
    for (const Case& c : {Case{plane, Vec3::Up()}, Case{quad, Vec3::Back()}}) {
        const auto& p = c.mesh->positions;
        for (size_t i = 0; i < c.mesh->indices.size(); i += 3) {
            Vec3 n = Vec3::Cross(p[c.mesh->indices[i + 1]] - p[c.mesh->indices[i]],
                                 p[c.mesh->indices[i + 2]] - p[c.mesh->indices[i]]);
            EXPECT_GT(Vec3::Dot(n.Normalized(), c.facing), 0.99f);
        }
    }
    // Corners 0 and 2 are opposite ones, so together they show that the quad spans the whole
    // picture.
    EXPECT_EQ(quad->uvs[0], Vec2(0, 0));
    EXPECT_EQ(quad->uvs[2], Vec2(1, 1));
    // A long box split along z keeps its shape.
    MeshRef box = Primitives::Box({1, 1, 30}, Color::White(), 6);
    EXPECT_GT(box->vertexCount(), Primitives::Box({1, 1, 30})->vertexCount());
}

TEST(PrimitivesTest, NonsenseSizesStillGiveAValidMesh) {
    // Negative or zero sizes and counts must still give consistent arrays; whether there are
    // triangles is not asked.
    for (MeshRef m : {Primitives::Box({-2, 1, 1}), Primitives::Cylinder(-1, 2, -5), Primitives::Sphere(1, 0),
                      Primitives::Plane(0, 0, 0, 0), Primitives::RoundedBox({0, 0, 0}, 1, 0)})
        EXPECT_TRUE(m->IsValid());
    // A negative width counts by its magnitude: -2 measures 2.
    EXPECT_NEAR(Primitives::Box({-2, 1, 1})->bounds().Size().x, 2.0f, 1e-5f);
}

TEST(MeshTest, ValidityCatchesMismatchedArraysAndBadIndices) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    EXPECT_TRUE(m.IsValid());
    // With three positions the last usable index is 2, so 3 is the first one out of range.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.IsValid());
    // Indices come in threes; two of them leave a triangle unfinished.
    m.indices = {0, 1};
    EXPECT_FALSE(m.IsValid());
    m.indices = {0, 1, 2};
    // Colours may be absent, but once present there must be one per vertex. Normals, added below,
    // are optional in the same way.
    m.colors = {0xffffffffu};
    EXPECT_FALSE(m.IsValid());
    m.colors.clear();
    m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    EXPECT_TRUE(m.IsValid());
}

TEST(MeshTest, FlattenGivesEveryTriangleItsOwnFaceNormal) {
    MeshRef m = Primitives::Sphere(1, 12, Color::White(), true);
    size_t triangles = m->triangleCount();
    // Flatten changes the vertices in place, so the version has to rise for the change to be
    // noticeable.
    uint32_t before = m->version();
    m->Flatten();
    EXPECT_EQ(m->vertexCount(), triangles * 3);
    EXPECT_GT(m->version(), before);
    // Normals are read by i directly, not through the indices, which relies on vertices i to i + 2
    // belonging to one triangle.
    for (size_t i = 0; i < m->indices.size(); i += 3) EXPECT_EQ(m->normals[i], m->normals[i + 1]);
}

TEST(MeshBuilderTest, AppendMovesNormalsAndKeepsMirroredFacesOutward) {
    MeshRef box = Primitives::Box({1, 1, 1}, Color::Hex(0x808080));
    MeshBuilder b;
    // The scale of -1 along x mirrors the box, which reverses the winding of its triangles. The
    // builder has to turn them back, or the faces would look inwards.
    b.Append(*box, Mat4::TRS({10, 0, 0}, Quat::Euler(0, 90, 0), {-1, 2, 1}), Color{1, 0, 0});
    MeshRef m = b.Build();
    EXPECT_NEAR(m->bounds().center.x, 10, 1e-4f);
    EXPECT_NEAR(m->bounds().Size().y, 2, 1e-4f);
    // The tint multiplies the vertex colour: grey × red.
    EXPECT_EQ(m->colors[0] & 0xffffffu, 0x000080u);
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        Vec3 a = m->positions[m->indices[i]], bb = m->positions[m->indices[i + 1]],
             c = m->positions[m->indices[i + 2]];
        Vec3 n = Vec3::Cross(bb - a, c - a);
        // The box was moved to x = 10, so outwards is measured from the centre of its bounds and
        // not from the origin.
        EXPECT_GT(Vec3::Dot(n, (a + bb + c) / 3.0f - m->bounds().center), 0.0f);
        EXPECT_GT(Vec3::Dot(n.Normalized(), m->normals[m->indices[i]]), 0.99f);
    }
    // Index 5 has no vertex behind it, so Append must leave this mesh out. A count of 0 also shows
    // that Build emptied the builder of the box.
    Mesh broken;
    broken.positions = {{0, 0, 0}};
    broken.indices = {0, 0, 5};
    b.Append(broken, Mat4::Identity());
    EXPECT_EQ(b.vertexCount(), 0u);
}

TEST(MaterialTest, NamedPropertiesAndCopies) {
    Material m(Color{1, 0, 0});
    m.SetFloat("_Rotation", 45);
    m.SetFloat("_Rotation", 90);
    EXPECT_EQ(m.GetFloat("_Rotation"), 90);
    EXPECT_EQ(m.GetFloat("_Missing", -1), -1);
    // "_Color" reaches the color field itself, while a name such as "_Tint" is kept as a property
    // of its own.
    m.SetColor("_Color", Color{0, 1, 0});
    EXPECT_EQ(m.color, Color(0, 1, 0));
    m.SetColor("_Tint", Color{0, 0, 1});
    EXPECT_EQ(m.GetColor("_Tint"), Color(0, 0, 1));
    // A copy takes the properties along but gets its own uid, so the two can be told apart.
    Material copy(m);
    EXPECT_NE(copy.uid(), m.uid());
    EXPECT_EQ(copy.GetFloat("_Rotation"), 90);
}

TEST(BitmapTest, PngRoundTripAndUnreadableFiles) {
    testing_support::TempDir dir;
    Bitmap img(3, 2);
    // The 24 bytes run from 0 to 230 without repeating, so a swapped channel, pixel or row would
    // show.
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 10);
    // The test does not make "sub" itself; writing the picture has to.
    ASSERT_TRUE(WritePng(dir.path() / "sub" / "a.png", img));
    auto back = ReadPng(dir.path() / "sub" / "a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, img.rgba);
    // Column 2 of row 1 is pixel 5, byte 20, value 200.
    EXPECT_EQ(back->At(2, 1).r, img.rgba[(1 * 3 + 2) * 4]);
    // Screen rows count from the bottom, so (0, 0) is the first pixel of the last row: byte 12,
    // value 120.
    EXPECT_EQ(back->AtScreen(0, 0).r, img.rgba[(1 * 3 + 0) * 4]);
    img.FlipRows();
    EXPECT_EQ(img.At(0, 0).r, back->At(0, 1).r);

    std::string why;
    EXPECT_FALSE(WritePng(dir.path() / "empty.png", Bitmap{}, &why));
    EXPECT_FALSE(why.empty());
    // The unnamed stream closes at the end of this statement, so the text is in the file before it
    // is read.
    std::ofstream(dir.path() / "junk.png") << "not a picture";
    EXPECT_FALSE(ReadPng(dir.path() / "junk.png"));
    EXPECT_FALSE(ReadPng(dir.path() / "missing.png"));
    // Reading outside the picture gives a transparent pixel.
    EXPECT_EQ(Bitmap{}.At(5, 5).a, 0);
}

} // namespace
