#pragma once
// What the status list of a file run announces, whatever its rows hold: a row
// added, a row changed, the list emptied, and the title of the part in hand.
// Each run keeps rows of its own (ListaStatusSagres, StatusCop); the work
// areas follow these signals (ui/AreaTrabalho.h).
#include <QObject>
#include <QString>

namespace vivez {

class ListaStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void mostraTitulo(const QString& titulo);
    QString titulo() const { return m_titulo; }

signals:
    void linhaAcrescentada(int indice);
    void linhaAlterada(int indice);
    void listaLimpa();
    void tituloMudou(const QString& titulo);

private:
    QString m_titulo;
};

} // namespace vivez
