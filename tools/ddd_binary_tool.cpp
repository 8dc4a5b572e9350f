// skerry-ddd-binary <in.ddd> <out.ddd>: reads a ".ddd" model in either form
// with the system's own reader and writes it in the binary form (version
// 2.0), which loads much faster than the text form. Normals become the
// nearest entries of the form's normal table.
#include "objects/ddd_reader.h"
#include "objects/ddd_writer.h"
#include "objects/mesh_types.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <in.ddd> <out.ddd>\n", argv[0]);
        return 2;
    }
    MeshObjectX object;
    if (!ReadObjectFile(object, argv[1]) || object.Frames.Count == 0) {
        std::fprintf(stderr, "%s: cannot read %s (see the run log)\n", argv[0], argv[1]);
        return 1;
    }
    if (!WriteBinaryObjectFile(object, argv[2])) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    std::printf("%s: %d frame(s), %d nodes in frame 0\n", argv[2], object.Frames.Count,
                object.Frames[0].Nodes.Count);
    return 0;
}
