#pragma once
// Public entries that make per-pixel operations from ChannelType codes.
//
// Every entry takes the codes of the result and of the inputs in driver
// order and returns a new operation held by the SmartPtr (count 1), in its
// family's initial state, or a null pointer after one critical log line
// "( %d, %d, %d ) unsupported parameters type\n" when a code is not -1 (u8),
// -2 (u16) or -3 (float). A null result must not be handed to a driver.
// Nothing is cached: each call allocates one new object.
//
// Initial coefficients: alpha_blend, add_sat, ipol3, ipol5 and blend 1.0;
// ipol 0.5; every other family 0.

#include "datastorage/ops/BaseDataProcessing.h"

namespace Nuvel {
namespace DataStorage {

// One input (result, a).
SmartPtr<BaseDataProcessing> GetDataProcessing_invert(int r, int a);
// The seed of the dissolve pattern is stored when it is not 0.
SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_dissolve(int r, int a, int seed);

// Two inputs (result, a, b).
SmartPtr<BaseDataProcessing> GetDataProcessing_min(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_max(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_mul(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_invert_mul(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_add(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_sub(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_sub_sat(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_zero_threshold(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_copy_not_zero(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_blend(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol(int r, int a, int b);
SmartPtr<BaseDataProcessing> GetDataProcessing_add_sat(int r, int a, int b);

// Three inputs (result, a, b, c): masked interpolation and triple product.
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol3(int r, int a, int b, int c);
SmartPtr<BaseDataProcessing> GetDataProcessing_mul(int r, int a, int b, int c);
// Five inputs: colour and alpha of source a (type a), colour and alpha of
// source b (type b), mask (type c).
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol5(int r, int a, int b, int c);

// Source-over compositing (result, backdrop colour x1, backdrop alpha a1,
// source colour x2, source alpha a2). x1 and a1 must have one type: anything
// else ends the program ("Assert x1 channelType same as a1 channelType\n").
// The message of unsupported codes shows r, x1 and x2.
SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int r, int x1, int a1, int x2, int a2);

} // namespace DataStorage
} // namespace Nuvel
