#pragma once

#include "util/MyException.h"
#include "util/MyValue.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <type_traits>

template <class T>
class MyVector;

namespace MyVectorDetail {

/// Chain of the vectors being cloned, to refuse a vector that holds itself.
struct CloneChain {
    const void* vector;
    const CloneChain* up;
    bool holds(const void* v) const
    {
        for (const CloneChain* c = this; c; c = c->up)
            if (c->vector == v)
                return true;
        return false;
    }
};

[[noreturn]] void throwRange(int index, int size, bool endAllowed);
[[noreturn]] void throwCyclicClone();

template <class T>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<MyVector<U>> : std::true_type {};

template <class T>
struct IsSharedVector : std::false_type {};
template <class U>
struct IsSharedVector<std::shared_ptr<MyVector<U>>> : std::true_type {};

} // namespace MyVectorDetail

/// The program's ordered, growable list. Elements are any values; with the
/// default element type QVariant they mix freely (nested lists are held as
/// std::shared_ptr<MyVector<QVariant>>). Bad indexes raise std::out_of_range
/// and change nothing.
template <class T = QVariant>
class MyVector {
public:
    /// Open to callers: iterate it or pass it where a plain list is wanted.
    QList<T> list;

    MyVector() = default;
    MyVector(std::initializer_list<T> values) : list(values) {}

    int size() const { return static_cast<int>(list.size()); }
    bool empty() const { return list.isEmpty(); }

    void add(const T& obj) { list.append(obj); }
    /// Appends obj and returns this vector, so that calls chain.
    MyVector& addAgain(const T& obj)
    {
        list.append(obj);
        return *this;
    }
    /// Inserts before index; index may equal size() (append).
    void insert(int index, const T& obj)
    {
        check(index, true);
        list.insert(index, obj);
    }
    void insertElementAt(const T& obj, int index) { insert(index, obj); }

    const T& elementAt(int index) const
    {
        check(index, false);
        return list.at(index);
    }
    T& elementAt(int index)
    {
        check(index, false);
        return list[index];
    }
    const T& get(int index) const { return elementAt(index); }
    T& get(int index) { return elementAt(index); }

    void set(int index, const T& obj)
    {
        check(index, false);
        list[index] = obj;
    }
    /// Removes the element at index; read it first when you need it.
    void removeAt(int index)
    {
        check(index, false);
        list.removeAt(index);
    }
    void removeElementAt(int index) { removeAt(index); }
    /// Removes the first element equal to obj, if any.
    void removeObject(const T& obj)
    {
        const int i = indexOf(obj);
        if (i >= 0)
            list.removeAt(i);
    }
    void removeAllElements() { list.clear(); }

    bool contains(const T& obj) const { return indexOf(obj) >= 0; }
    /// Index of the first element equal to obj, or -1.
    int indexOf(const T& obj) const
    {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (myEquals(list.at(i), obj))
                return static_cast<int>(i);
        return -1;
    }
    void addUnique(const T& obj)
    {
        if (!contains(obj))
            list.append(obj);
    }
    /// Appends the elements other holds when the call begins (so a vector
    /// added to itself doubles once).
    void addAll(const MyVector& other)
    {
        const qsizetype n = other.list.size();
        list.reserve(list.size() + n);
        for (qsizetype i = 0; i < n; ++i) {
            T copy = other.list.at(i);
            list.append(std::move(copy));
        }
    }
    /// Appends each element of values that the vector does not contain yet
    /// (including those appended earlier in this call).
    void addAllUnique(const QList<T>& values)
    {
        const QList<T> source = values; // values may be this vector's own list
        for (const T& v : source)
            addUnique(v);
    }

    /// A copy in which nested vectors are copied at every depth; other
    /// elements (program objects) are shared.
    MyVector clone() const { return cloneIn(nullptr); }

    /// The last element; throws MyException("EmptyStack") when empty.
    const T& peek() const
    {
        if (list.isEmpty())
            throw MyException(QStringLiteral("EmptyStack"));
        return list.constLast();
    }
    /// Removes and returns the last element; throws "EmptyStack" when empty.
    T pop()
    {
        if (list.isEmpty())
            throw MyException(QStringLiteral("EmptyStack"));
        return list.takeLast();
    }

    /// "[a, b]"; null as "null", the vector itself as "(this Collection)".
    QString toString() const
    {
        QString out(QLatin1Char('['));
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                out += QLatin1String(", ");
            const T& e = list.at(i);
            out += isSelf(e) ? QStringLiteral("(this Collection)") : myToString(e);
        }
        out += QLatin1Char(']');
        return out;
    }

    auto begin() { return list.begin(); }
    auto end() { return list.end(); }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }

    friend bool operator==(const MyVector& a, const MyVector& b)
    {
        if (a.list.size() != b.list.size())
            return false;
        for (qsizetype i = 0; i < a.list.size(); ++i)
            if (!myEquals(a.list.at(i), b.list.at(i)))
                return false;
        return true;
    }

    /// Used by clone(); public so that nested vectors of other element types
    /// can take part in one cycle check.
    MyVector cloneIn(const MyVectorDetail::CloneChain* up) const
    {
        if (up && up->holds(this))
            MyVectorDetail::throwCyclicClone();
        const MyVectorDetail::CloneChain chain{this, up};
        MyVector copy;
        copy.list.reserve(list.size());
        for (const T& e : list)
            copy.list.append(cloneElement(e, &chain));
        return copy;
    }

private:
    void check(int index, bool endAllowed) const
    {
        const int n = size();
        if (index < 0 || index > n || (index == n && !endAllowed))
            MyVectorDetail::throwRange(index, n, endAllowed);
    }

    bool isSelf(const T& e) const
    {
        if constexpr (std::is_same_v<T, QVariant>) {
            if (e.metaType() == QMetaType::fromType<std::shared_ptr<MyVector<QVariant>>>())
                return e.template value<std::shared_ptr<MyVector<QVariant>>>().get() == this;
            return false;
        } else if constexpr (MyVectorDetail::IsSharedVector<T>::value) {
            return static_cast<const void*>(e.get()) == this;
        } else {
            return false;
        }
    }

    static T cloneElement(const T& e, const MyVectorDetail::CloneChain* chain)
    {
        if constexpr (std::is_same_v<T, QVariant>) {
            using Shared = std::shared_ptr<MyVector<QVariant>>;
            if (e.metaType() == QMetaType::fromType<Shared>()) {
                const Shared inner = e.template value<Shared>();
                if (!inner)
                    return e;
                return QVariant::fromValue(std::make_shared<MyVector<QVariant>>(inner->cloneIn(chain)));
            }
            return e;
        } else if constexpr (MyVectorDetail::IsSharedVector<T>::value) {
            if (!e)
                return e;
            return std::make_shared<typename T::element_type>(e->cloneIn(chain));
        } else if constexpr (MyVectorDetail::IsVector<T>::value) {
            return e.cloneIn(chain);
        } else {
            return e;
        }
    }
};
