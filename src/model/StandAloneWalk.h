// Walks of a floor's objects as each stands alone: a group the user made with Plan > Group
// (GroupMembersStandAlone) is walked through, its members at any depth taken where it stands.
// What answers for an object alone (its lamp, its pane, its shadow flag) answers for it in a
// user's group: a fixture's, cabinet's or symbol's own group, a wall and any other object is
// taken whole.
#pragma once
#include <functional>

struct Objex;

// `visit` on the object, or on each member of a user's group it is, at any depth.
void VisitObjectAsAlone(Objex* object, const std::function<void(Objex*)>& visit);
// VisitObjectAsAlone on each object of the list from `first` on. Each object's next is taken
// before it is visited: the visit may unlink the object.
void ForEachObjectAsAlone(Objex* first, const std::function<void(Objex*)>& visit);
