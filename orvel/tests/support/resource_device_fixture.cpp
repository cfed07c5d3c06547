/*
 * Puts a headless device straight into the resource handler's device slot and keeps a copy in
 * device. TearDown releases it through that same slot.
 */
#include "resource_device_fixture.h"

#include "demo/resourcehandler.h"

#include <headless_device.h>

namespace enginetest {

void ResourceDeviceTest::SetUp() {
    layertest::resetLayer();
    IDirect3DDevice9** slot = ResourceHandler::instance()->getDevicePointer();
    ASSERT_EQ(layertest::createHeadlessDevice(width, height, &d3d, slot), D3D_OK);
    device = *slot;
}

void ResourceDeviceTest::TearDown() {
    layertest::resetLayer();
    layertest::releaseHeadlessDevice(&d3d, ResourceHandler::instance()->getDevicePointer());
    device = nullptr;
}

}  // namespace enginetest
