// libFuzzer target of the ICC profile reader: every input is read as an
// embedded profile block; a profile that loads is also written back, read
// again and used to build a transform, so the readers, the writer and the
// transform set-up all meet malformed data.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON
//   cmake --build build-fuzz --target cmm_profile_fuzz
//   build-fuzz/bin/cmm_profile_fuzz -max_total_time=600 -rss_limit_mb=1024 <work dir> cmm/fuzz/corpus
//
// The cmm tests replay cmm/fuzz/corpus through the same function.

#include "cmm/cXForm.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvel::CMM;
    QtMessageHandler old = qInstallMessageHandler(Quiet);
    cProfile::ptr_t p(new cProfile);
    if (p->Load(data, (unsigned long)size)) {
        QBuffer b;
        if (p->Save(b)) {
            cProfile::ptr_t q(new cProfile);
            q->Load(reinterpret_cast<const unsigned char*>(b.data().constData()), (unsigned long)b.data().size());
        }
        if (p->DeviceClass() != icSigLinkClass && p->DeviceClass() != icSigNamedColorClass && p->ColorSpace() != 0
            && (p->PCS() == icSigLabData || p->PCS() == icSigXYZData)) {
            cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
            const unsigned n = ChannelsOf(p->ColorSpace());
            cXForm x(p.get(), PF_Make(0, n, 0, 2), lab.get(), Lab_16, icPerceptual, NoDeviceLink);
            if (x.IsValid()) {
                uint16_t in[16] = { 0, 0x8000, 0xFFFF, 0x1234 }, out[16];
                x.Eval(in, out);
            }
        }
    }
    qInstallMessageHandler(old);
    return 0;
}
