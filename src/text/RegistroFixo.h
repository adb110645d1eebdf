#pragma once
// One fixed-width record of a court file, built field after field; every
// form ends with the field padded or cut to its exact width. The writer of
// the file checks the record's whole length against its layout.
#include "platform/Dinheiro.h"

#include <QDate>
#include <QString>
#include <QStringView>

namespace vivez {

class RegistroFixo {
public:
    RegistroFixo& zeros();                                    // "000000"
    RegistroFixo& fixo(const QString& literal, int largura);
    RegistroFixo& branco(const QString& valor, int largura);  // unchanged, cut or padded
    RegistroFixo& texto(const QString& valor, int largura);   // LimpaTexto
    RegistroFixo& codigo(const QString& valor, int largura);  // FormataCodigo
    RegistroFixo& codigoSinal(const QString& valor, int largura);
    RegistroFixo& zerosEsquerda(const QString& valor, int largura);
    RegistroFixo& zerosDireita(const QString& valor, int largura);
    RegistroFixo& valor(Dinheiro v, int largura);               // two decimals, no sign
    // ddmmyyyy; a date the row does not hold is the zero date 30/12/1899.
    RegistroFixo& data(const QDate& d);

    const QString& conteudo() const { return m_texto; }

private:
    void campo(QStringView valor, int largura);

    QString m_texto;
};

} // namespace vivez
