#include "game/race/AlternativeCheckPoint.h"

namespace game {

void AlternativeCheckPoint::SetId(int newId) {
    Checkpoint::SetId(newId);
    alternativeCheckPointsLength = static_cast<int>(alternativeCheckPoints.size());
    if (alternativeCheckPointsLength == 0) {
        hasAlternatives = false;
        return;
    }
    hasAlternatives = true;
    alternativeCheckPointsPositions.assign(alternativeCheckPoints.size(), platform::Vector3{});
    alternativeCheckPointsDistances.assign(alternativeCheckPoints.size(), 0.0f);
    for (size_t i = 0; i < alternativeCheckPoints.size(); ++i) {
        Checkpoint* route = alternativeCheckPoints[i].Get();
        // A route whose object is gone stands in at this checkpoint's own place, so queries stay
        // meaningful instead of reading a dead object.
        alternativeCheckPointsPositions[i] = route ? route->GetThisPosition() : GetThisPosition();
    }
    for (const platform::Ref<Checkpoint>& route : alternativeCheckPoints)
        if (route) route->SetId(newId);
}

float AlternativeCheckPoint::GetClosestCheckPointPosition(platform::Vector3 p) {
    if (!hasAlternatives || alternativeCheckPointsPositions.empty())
        return Checkpoint::GetClosestCheckPointPosition(p);
    closetCheckPoint = -1.0f;
    closetCheckPointI = 0;
    for (size_t i = 0; i < alternativeCheckPointsPositions.size(); ++i) {
        const float d = MeasureTo(alternativeCheckPointsPositions[i], p);
        alternativeCheckPointsDistances[i] = d;
        // Strictly nearer only: of equally near routes the first one wins.
        if (i == 0 || d < closetCheckPoint) {
            closetCheckPoint = d;
            closetCheckPointI = static_cast<int>(i);
        }
    }
    return alternativeCheckPointsDistances[static_cast<size_t>(closetCheckPointI)];
}

} // namespace game
