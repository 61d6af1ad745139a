#include "document/fileformat/formats/canon/CanonTables.h"

#include <algorithm>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

struct LensRow {
    unsigned first, last; // a run of ids with one description
    float focalMin, focalMax, apertureMin, apertureMax;
};

// Sorted by id.
const LensRow kLenses[] = {
    {1, 1, 50.0f, 50.0f, 1.8f, 1.8f},
    {2, 2, 28.0f, 28.0f, 2.8f, 2.8f},
    {3, 3, 135.0f, 135.0f, 2.8f, 2.8f},
    {4, 4, 35.0f, 105.0f, 3.5f, 4.5f},
    {5, 5, 35.0f, 70.0f, 3.5f, 4.5f},
    {6, 6, 28.0f, 70.0f, 3.5f, 4.5f},
    {7, 8, 100.0f, 300.0f, 5.6f, 5.6f},
    {9, 9, 70.0f, 210.0f, 4.0f, 4.0f},
    {10, 10, 50.0f, 50.0f, 2.5f, 2.5f},
    {11, 11, 35.0f, 35.0f, 2.0f, 2.0f},
    {13, 13, 15.0f, 15.0f, 2.8f, 2.8f},
    {14, 15, 50.0f, 200.0f, 3.5f, 4.5f},
    {16, 16, 35.0f, 135.0f, 3.5f, 4.5f},
    {17, 17, 35.0f, 70.0f, 3.5f, 4.5f},
    {18, 18, 28.0f, 70.0f, 3.5f, 4.5f},
    {20, 20, 100.0f, 200.0f, 4.5f, 4.5f},
    {21, 21, 80.0f, 200.0f, 2.8f, 2.8f},
    {22, 22, 20.0f, 35.0f, 2.8f, 2.8f},
    {23, 23, 35.0f, 105.0f, 3.5f, 4.5f},
    {24, 25, 35.0f, 80.0f, 4.0f, 5.6f},
    {26, 26, 100.0f, 100.0f, 2.8f, 2.8f},
    {27, 27, 35.0f, 80.0f, 4.0f, 5.6f},
    {28, 28, 80.0f, 200.0f, 4.5f, 5.6f},
    {29, 29, 50.0f, 50.0f, 1.8f, 1.8f},
    {30, 30, 35.0f, 105.0f, 4.5f, 5.6f},
    {31, 31, 75.0f, 300.0f, 4.0f, 5.6f},
    {32, 32, 24.0f, 24.0f, 2.8f, 2.8f},
    {33, 33, 40.0f, 40.0f, 2.0f, 2.0f},
    {35, 35, 35.0f, 80.0f, 4.0f, 5.6f},
    {36, 36, 38.0f, 76.0f, 4.5f, 5.6f},
    {37, 37, 35.0f, 80.0f, 4.0f, 5.6f},
    {38, 38, 80.0f, 200.0f, 4.5f, 5.6f},
    {39, 39, 75.0f, 300.0f, 4.0f, 5.6f},
    {40, 40, 28.0f, 80.0f, 3.5f, 5.6f},
    {41, 41, 28.0f, 90.0f, 4.0f, 5.6f},
    {42, 42, 28.0f, 200.0f, 3.5f, 5.6f},
    {43, 43, 28.0f, 105.0f, 4.0f, 5.6f},
    {44, 44, 90.0f, 300.0f, 4.5f, 5.6f},
    {45, 45, 18.0f, 55.0f, 3.5f, 5.6f},
    {46, 46, 28.0f, 90.0f, 4.0f, 5.6f},
    {48, 48, 18.0f, 55.0f, 3.5f, 5.6f},
    {49, 49, 55.0f, 250.0f, 4.0f, 5.6f},
    {50, 50, 18.0f, 200.0f, 3.5f, 5.6f},
    {51, 51, 18.0f, 135.0f, 3.5f, 5.6f},
    {52, 53, 18.0f, 55.0f, 3.5f, 5.6f},
    {54, 54, 55.0f, 250.0f, 4.0f, 5.6f},
    {94, 94, 17.0f, 17.0f, 4.0f, 4.0f},
    {95, 95, 24.0f, 24.0f, 3.5f, 3.5f},
    {124, 124, 65.0f, 65.0f, 2.8f, 2.8f},
    {125, 125, 24.0f, 24.0f, 3.5f, 3.5f},
    {126, 126, 45.0f, 45.0f, 2.8f, 2.8f},
    {127, 127, 90.0f, 90.0f, 2.8f, 2.8f},
    {129, 129, 300.0f, 300.0f, 2.8f, 2.8f},
    {130, 130, 50.0f, 50.0f, 1.0f, 1.0f},
    {131, 131, 28.0f, 80.0f, 2.8f, 4.0f},
    {132, 132, 1200.0f, 1200.0f, 5.6f, 5.6f},
    {134, 134, 600.0f, 600.0f, 4.0f, 4.0f},
    {135, 135, 200.0f, 200.0f, 1.8f, 1.8f},
    {136, 136, 300.0f, 300.0f, 2.8f, 2.8f},
    {137, 137, 85.0f, 85.0f, 1.2f, 1.2f},
    {138, 138, 28.0f, 80.0f, 2.8f, 4.0f},
    {139, 139, 400.0f, 400.0f, 2.8f, 2.8f},
    {140, 141, 500.0f, 500.0f, 4.5f, 4.5f},
    {142, 142, 300.0f, 300.0f, 2.8f, 2.8f},
    {143, 143, 500.0f, 500.0f, 4.0f, 4.0f},
    {144, 144, 35.0f, 135.0f, 4.0f, 5.6f},
    {145, 145, 100.0f, 300.0f, 4.5f, 5.6f},
    {146, 146, 70.0f, 210.0f, 3.5f, 4.5f},
    {147, 147, 35.0f, 135.0f, 4.0f, 5.6f},
    {148, 148, 28.0f, 80.0f, 3.5f, 5.6f},
    {149, 149, 100.0f, 100.0f, 2.0f, 2.0f},
    {150, 150, 14.0f, 14.0f, 2.8f, 2.8f},
    {151, 151, 200.0f, 200.0f, 2.8f, 2.8f},
    {152, 152, 300.0f, 300.0f, 4.0f, 4.0f},
    {153, 153, 35.0f, 350.0f, 3.5f, 5.6f},
    {154, 154, 20.0f, 20.0f, 2.8f, 2.8f},
    {155, 155, 85.0f, 85.0f, 1.8f, 1.8f},
    {156, 156, 28.0f, 105.0f, 3.5f, 4.5f},
    {160, 160, 20.0f, 35.0f, 3.5f, 4.5f},
    {161, 161, 28.0f, 70.0f, 2.8f, 2.8f},
    {162, 162, 200.0f, 200.0f, 2.8f, 2.8f},
    {163, 163, 300.0f, 300.0f, 4.0f, 4.0f},
    {164, 164, 400.0f, 400.0f, 5.6f, 5.6f},
    {165, 167, 70.0f, 200.0f, 2.8f, 2.8f},
    {168, 168, 28.0f, 28.0f, 1.8f, 1.8f},
    {169, 169, 17.0f, 35.0f, 2.8f, 2.8f},
    {170, 170, 200.0f, 200.0f, 2.8f, 2.8f},
    {171, 171, 300.0f, 300.0f, 4.0f, 4.0f},
    {172, 172, 400.0f, 400.0f, 5.6f, 5.6f},
    {173, 173, 180.0f, 180.0f, 3.5f, 3.5f},
    {174, 174, 135.0f, 135.0f, 2.0f, 2.0f},
    {175, 175, 400.0f, 400.0f, 2.8f, 2.8f},
    {176, 176, 24.0f, 85.0f, 3.5f, 4.5f},
    {177, 177, 300.0f, 300.0f, 4.0f, 4.0f},
    {178, 178, 28.0f, 135.0f, 3.5f, 5.6f},
    {179, 179, 24.0f, 24.0f, 1.4f, 1.4f},
    {180, 180, 35.0f, 35.0f, 1.4f, 1.4f},
    {181, 183, 100.0f, 400.0f, 4.5f, 5.6f},
    {184, 184, 400.0f, 400.0f, 2.8f, 2.8f},
    {185, 185, 600.0f, 600.0f, 4.0f, 4.0f},
    {186, 189, 70.0f, 200.0f, 4.0f, 4.0f},
    {190, 190, 100.0f, 100.0f, 2.8f, 2.8f},
    {191, 191, 400.0f, 400.0f, 4.0f, 4.0f},
    {193, 193, 35.0f, 80.0f, 4.0f, 5.6f},
    {194, 194, 80.0f, 200.0f, 4.5f, 5.6f},
    {195, 195, 35.0f, 105.0f, 4.5f, 5.6f},
    {196, 197, 75.0f, 300.0f, 4.0f, 5.6f},
    {198, 198, 50.0f, 50.0f, 1.4f, 1.4f},
    {199, 199, 28.0f, 80.0f, 3.5f, 5.6f},
    {200, 200, 75.0f, 300.0f, 4.0f, 5.6f},
    {201, 202, 28.0f, 80.0f, 3.5f, 5.6f},
    {208, 208, 22.0f, 55.0f, 4.0f, 5.6f},
    {209, 209, 55.0f, 200.0f, 4.5f, 5.6f},
    {210, 210, 28.0f, 90.0f, 4.0f, 5.6f},
    {211, 211, 28.0f, 200.0f, 3.5f, 5.6f},
    {212, 212, 28.0f, 105.0f, 4.0f, 5.6f},
    {213, 213, 90.0f, 300.0f, 4.5f, 5.6f},
    {214, 214, 18.0f, 55.0f, 3.5f, 5.6f},
    {215, 215, 55.0f, 200.0f, 4.5f, 5.6f},
    {224, 227, 70.0f, 200.0f, 2.8f, 2.8f},
    {228, 228, 28.0f, 105.0f, 3.5f, 4.5f},
    {229, 229, 16.0f, 35.0f, 2.8f, 2.8f},
    {230, 230, 24.0f, 70.0f, 2.8f, 2.8f},
    {231, 231, 17.0f, 40.0f, 4.0f, 4.0f},
    {232, 232, 70.0f, 300.0f, 4.5f, 5.6f},
    {233, 233, 28.0f, 300.0f, 3.5f, 5.6f},
    {234, 234, 17.0f, 85.0f, 4.0f, 5.6f},
    {235, 235, 10.0f, 22.0f, 3.5f, 4.5f},
    {236, 236, 60.0f, 60.0f, 2.8f, 2.8f},
    {237, 237, 24.0f, 105.0f, 4.0f, 4.0f},
    {238, 238, 70.0f, 300.0f, 4.0f, 5.6f},
    {239, 239, 85.0f, 85.0f, 1.2f, 1.2f},
    {240, 240, 17.0f, 55.0f, 2.8f, 2.8f},
    {241, 241, 50.0f, 50.0f, 1.2f, 1.2f},
    {242, 245, 70.0f, 200.0f, 4.0f, 4.0f},
    {246, 246, 16.0f, 35.0f, 2.8f, 2.8f},
    {247, 247, 14.0f, 14.0f, 2.8f, 2.8f},
    {248, 248, 200.0f, 200.0f, 2.0f, 2.0f},
    {249, 249, 800.0f, 800.0f, 5.6f, 5.6f},
    {250, 250, 24.0f, 24.0f, 1.4f, 1.4f},
    {251, 253, 70.0f, 200.0f, 2.8f, 2.8f},
    {254, 254, 100.0f, 100.0f, 2.8f, 2.8f},
    {488, 488, 15.0f, 85.0f, 3.5f, 5.6f},
    {489, 489, 70.0f, 300.0f, 4.0f, 5.6f},
    {490, 490, 8.0f, 15.0f, 4.0f, 4.0f},
    {491, 491, 300.0f, 300.0f, 2.8f, 2.8f},
    {492, 492, 400.0f, 400.0f, 2.8f, 2.8f},
    {493, 493, 24.0f, 105.0f, 4.0f, 4.0f},
    {494, 494, 600.0f, 600.0f, 4.0f, 4.0f},
    {495, 495, 24.0f, 70.0f, 2.8f, 2.8f},
    {496, 496, 200.0f, 400.0f, 4.0f, 4.0f},
    {502, 502, 28.0f, 28.0f, 2.8f, 2.8f},
    {503, 503, 24.0f, 24.0f, 2.8f, 2.8f},
    {504, 504, 24.0f, 70.0f, 4.0f, 4.0f},
    {505, 505, 35.0f, 35.0f, 2.0f, 2.0f},
    {4142, 4142, 18.0f, 135.0f, 3.5f, 5.6f},
    {4143, 4143, 18.0f, 55.0f, 3.5f, 5.6f},
    {4144, 4144, 40.0f, 40.0f, 2.8f, 2.8f},
    {4145, 4145, 22.0f, 22.0f, 2.0f, 2.0f},
    {4146, 4146, 18.0f, 55.0f, 3.5f, 5.6f},
    {4147, 4147, 11.0f, 22.0f, 4.0f, 5.6f},
    {4148, 4148, 55.0f, 250.0f, 4.0f, 5.6f},
};

using CanonBorders::Row;

// Sorted by model id.
const Row kBorders[] = {
    {0x02230000u, {true, 16}, {false, 12}, {true, 16}, {true, 12}, 0x94949494u},
    {0x02460000u, {false, 0}, {false, 0}, {true, 152}, {true, 12}, 0x94949494u},
    {0x02490000u, {true, 8}, {false, 12}, {true, 8}, {true, 7}, 0x49494949u},
    {0x02700000u, {true, 8}, {false, 17}, {true, 16}, {true, 12}, 0x94949494u},
    {0x02720000u, {true, 8}, {false, 17}, {true, 8}, {true, 3}, 0x94949494u},
    {0x02920000u, {false, 8}, {false, 12}, {true, 20}, {true, 12}, 0x94949494u},
    {0x02950000u, {true, 8}, {false, 21}, {true, 8}, {true, 3}, 0x94949494u},
    {0x03080000u, {true, 24}, {false, 0}, {true, 28}, {true, 26}, 0x94949494u},
    {0x03110000u, {false, 8}, {false, 65}, {true, 24}, {true, 24}, 0x49494949u},
    {0x03330000u, {false, 8}, {false, 65}, {true, 24}, {true, 24}, 0x49494949u},
    {0x03340000u, {false, 8}, {false, 0}, {true, 36}, {true, 23}, 0x94949494u},
    {0x03360000u, {false, 8}, {false, 65}, {true, 24}, {true, 24}, 0x49494949u},
    {0x03540000u, {true, 36}, {false, 0}, {true, 36}, {true, 23}, 0x94949494u},
    {0x03640000u, {false, 0}, {false, 0}, {true, 28}, {false, 50}, 0x94949494u},
    {0x03740000u, {false, 0}, {false, 0}, {true, 12}, {true, 12}, 0x94949494u},
    {0x03750000u, {false, 24}, {false, 10}, {true, 28}, {true, 22}, 0x94949494u},
    {0x03780000u, {true, 12}, {false, 10}, {true, 12}, {true, 12}, 0x94949494u},
    {0x80000169u, {false, 0}, {false, 4}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000174u, {false, 0}, {false, 0}, {true, 10}, {true, 7}, 0x94949494u},
    {0x80000175u, {false, 0}, {false, 0}, {true, 10}, {true, 7}, 0x94949494u},
    {0x80000176u, {false, 0}, {false, 4}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000188u, {false, 0}, {false, 0}, {true, 10}, {true, 6}, 0x49494949u},
    {0x80000189u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000190u, {true, 10}, {false, 4}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000213u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000215u, {true, 14}, {false, 4}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000218u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x49494949u},
    {0x80000232u, {false, 0}, {false, 0}, {true, 10}, {true, 7}, 0x94949494u},
    {0x80000234u, {false, 0}, {false, 0}, {true, 10}, {true, 7}, 0x94949494u},
    {0x80000236u, {false, 0}, {false, 4}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000250u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x49494949u},
    {0x80000252u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000254u, {false, 0}, {false, 4}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000261u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x49494949u},
    {0x80000269u, {false, 0}, {false, 2}, {true, 18}, {true, 14}, 0x94949494u},
    {0x80000270u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x49494949u},
    {0x80000281u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x49494949u},
    {0x80000285u, {true, 18}, {false, 0}, {true, 18}, {true, 16}, 0x94949494u},
    {0x80000286u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x49494949u},
    {0x80000287u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x49494949u},
    {0x80000288u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x94949494u},
    {0x80000289u, {false, 0}, {false, 0}, {true, 12}, {true, 12}, 0x94949494u},
    {0x80000301u, {false, 0}, {false, 0}, {true, 12}, {true, 12}, 0x94949494u},
    {0x80000302u, {false, 0}, {false, 0}, {true, 12}, {true, 12}, 0x94949494u},
    {0x80000325u, {false, 0}, {false, 0}, {true, 12}, {true, 12}, 0x94949494u},
    {0x80000326u, {false, 0}, {false, 0}, {true, 12}, {true, 12}, 0x94949494u},
    {0x80000327u, {false, 0}, {false, 0}, {true, 10}, {true, 5}, 0x49494949u},
    {0x80000331u, {false, 0}, {false, 0}, {true, 12}, {true, 12}, 0x94949494u},
    {0x80000346u, {false, 0}, {false, 0}, {true, 12}, {true, 12}, 0x94949494u},
    {0x80000382u, {true, 10}, {false, 2}, {true, 36}, {false, 64}, 0x94949494u},
    {0x80000401u, {true, 10}, {false, 2}, {true, 36}, {false, 64}, 0x94949494u},
};

const Row* findBorders(unsigned modelId)
{
    const std::vector<Row>& rows = CanonBorders::Rows();
    const auto it = std::lower_bound(rows.begin(), rows.end(), modelId,
                                     [](const Row& row, unsigned id) { return row.modelId < id; });
    return it != rows.end() && it->modelId == modelId ? &*it : nullptr;
}

unsigned clampAtZero(int v) { return v < 0 ? 0u : unsigned(v); }

struct TagName {
    unsigned tag;
    const char* name;
};

// Sorted by tag; 0x00A9 and 0x4001 share a name.
const TagName kTagNames[] = {
    {0x0001, "CameraSettings"},
    {0x0002, "FocalLength"},
    {0x0003, "FlashInfo"},
    {0x0004, "ShotInfo"},
    {0x0005, "Panorama"},
    {0x0006, "ImageType"},
    {0x0007, "FirmwareVersion"},
    {0x0008, "FileNumber"},
    {0x0009, "OwnerName"},
    {0x000C, "SerialNumber"},
    {0x000D, "CameraInfo"},
    {0x000E, "FileLength"},
    {0x000F, "CustomFunctions"},
    {0x0010, "ModelID"},
    {0x0012, "CanonAFInfo"},
    {0x0013, "ThumbnailImageValidArea"},
    {0x0015, "SerialNumberFormat"},
    {0x001A, "SuperMacro"},
    {0x001C, "DateStampMode"},
    {0x001D, "MyColors"},
    {0x001E, "FirmwareRevision"},
    {0x0023, "Categories"},
    {0x0024, "FaceDetect1"},
    {0x0025, "FaceDetect2"},
    {0x0026, "CanonAFInfo2"},
    {0x0028, "ImageUniqueID"},
    {0x0029, "CameraWhiteBalance"},
    {0x0081, "RawDataOffset"},
    {0x0083, "OriginalDecisionDataOffset"},
    {0x0090, "CustomFunctions1D"},
    {0x0091, "PersonalFunctions"},
    {0x0092, "PersonalFunctionValues"},
    {0x0093, "CanonFileInfo"},
    {0x0094, "AFPointsInFocus1D"},
    {0x0095, "LensModel"},
    {0x0096, "SerialInfo"},
    {0x0097, "DustRemovalData"},
    {0x0099, "CustomFunctions2"},
    {0x00A0, "ProccessingInfo"},
    {0x00A1, "ToneCurveTable"},
    {0x00A2, "SharpnessTable"},
    {0x00A3, "SharpnessFreqTable"},
    {0x00A4, "WhiteBalanceTable"},
    {0x00A9, "ColorBalance"},
    {0x00AA, "MeasuredColor"},
    {0x00AE, "ColorTemperature"},
    {0x00B0, "CanonFlags"},
    {0x00B1, "ModifiedInfo"},
    {0x00B2, "ToneCurveMatching"},
    {0x00B3, "WhiteBalanceMatching"},
    {0x00B4, "ColorSpace"},
    {0x00B6, "PreviewImageInfo"},
    {0x00D0, "VRDOffset"},
    {0x00E0, "SensorInfo"},
    {0x1810, "ImageInfo"},
    {0x4001, "ColorBalance"},
    {0x4003, "ColorInfo"},
};

} // namespace

QList<float> CanonLensType(unsigned int lensId)
{
    const auto it = std::lower_bound(std::begin(kLenses), std::end(kLenses), lensId,
                                     [](const LensRow& row, unsigned id) { return row.last < id; });
    if (it == std::end(kLenses) || lensId < it->first)
        return {};
    return {it->focalMin, it->focalMax, it->apertureMin, it->apertureMax};
}

namespace CanonBorders {

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows(std::begin(kBorders), std::end(kBorders));
    return rows;
}

unsigned int Right(unsigned int modelId, int r)
{
    const Row* row = findBorders(modelId);
    return row ? row->right.apply(r) : clampAtZero(r);
}

unsigned int Bottom(unsigned int modelId, int b)
{
    const Row* row = findBorders(modelId);
    return row ? row->bottom.apply(b) : clampAtZero(b);
}

unsigned int Left(unsigned int modelId, int l)
{
    const Row* row = findBorders(modelId);
    return row ? row->left.apply(l) : clampAtZero(l);
}

unsigned int Top(unsigned int modelId, int t)
{
    const Row* row = findBorders(modelId);
    return row ? row->top.apply(t) : clampAtZero(t);
}

unsigned int PatternWord(unsigned int modelId)
{
    const Row* row = findBorders(modelId);
    return row ? row->pattern : 0x94949494u;
}

QByteArray PatternCodes(unsigned int word)
{
    QByteArray codes(16, '\0');
    for (int i = 0; i < 16; ++i)
        codes[i] = char((word >> (2 * i)) & 3u);
    return codes;
}

bool Known(unsigned int modelId) { return findBorders(modelId) != nullptr; }

} // namespace CanonBorders

QByteArray CanonMakerNoteTagName(unsigned int tag)
{
    const auto it = std::lower_bound(std::begin(kTagNames), std::end(kTagNames), tag,
                                     [](const TagName& row, unsigned t) { return row.tag < t; });
    if (it != std::end(kTagNames) && it->tag == tag)
        return QByteArray(it->name);
    return "Unknown (" + QByteArray::number(tag) + ")";
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
