/*
 * Adds speed times the frame's delta to the z angle on each update, through the rect transform
 * that Awake looked up, or the plain transform if there was none.
 */
#include "korvet/adsmodule/ImageRotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace korvet {

void ImageRotator::Awake() { _rectTransform = GetGameObject().GetComponent<engine::RectTransform>(); }

void ImageRotator::Update()
{
    engine::Transform& transform = _rectTransform ? static_cast<engine::Transform&>(*_rectTransform) : GetTransform();
    engine::Vector3 angles = transform.LocalEulerAngles();
    angles.z += speed * engine::Time::DeltaTime();
    transform.SetLocalEulerAngles(angles);
}

} // namespace korvet
