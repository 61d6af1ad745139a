/*
 * Pins the header values a new profile starts with, and checks that a copy takes over the header
 * fields but counts its own references.
 */
#include "cmm/cProfile.h"

#include <gtest/gtest.h>

using namespace Nuvel::CMM;

TEST(ProfileHeader, NewProfileHasDefaultHeader)
{
    cProfile::ptr_t p(new cProfile);
    EXPECT_EQ(p->ColorSpace(), 0x52474220u); // "RGB "
    EXPECT_EQ(p->PCS(), icSigXYZData);
    EXPECT_EQ(p->DeviceClass(), 0xFFFFFFFFu);
    // The top byte is the major version and the next four bits the minor, so this reads 2.3.
    EXPECT_EQ(p->FormatVersion(), 0x02300000u);
    EXPECT_EQ(p->Platform(), icMakeSig('A', 'P', 'P', 'L'));
    EXPECT_FLOAT_EQ(p->Illuminant().X, 0.9642f);
    EXPECT_FLOAT_EQ(p->MediaWhitePoint().Z, 0.8249f);
    EXPECT_EQ(p->MediaBlackPoint(), sCIEXYZ(0, 0, 0));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p->ProfileID()[i], 0);
    EXPECT_EQ(p->refCount(), 1u);
}

TEST(ProfileHeader, CopyKeepsFieldsButNotCount)
{
    cProfile::ptr_t p(new cProfile);
    p->SetColorSpace(icSigCmykData);
    p->SetModel(7);
    cProfile::ptr_t q(new cProfile(*p));
    EXPECT_EQ(q->ColorSpace(), icSigCmykData);
    EXPECT_EQ(q->Model(), 7u);
    // Only q holds the new object, so p's reference must not show up here.
    EXPECT_EQ(q->refCount(), 1u);
    EXPECT_NE(p, q);
}
