/*
 * Reads query results into DataPackets and writes a dataset's pending changes back to one Firebird
 * table as INSERT, UPDATE and DELETE statements. SetCommandText keeps the default query and its
 * parameters. Busca runs a query on a freshly opened copy of the database, and PacoteDaConsulta
 * turns the cursor into fields and rows. Aplica builds one statement per change, prepares each
 * distinct statement text once per call, binds values in placeholder order and records each
 * change's outcome, letting OnUpdateError go on or stop. Database errors leave as ErroDataSet with
 * their cause kept.
 */
#include "platform/Provider.h"

#include "platform/ColunaFirebird.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <memory>

namespace vivez {

namespace {

QString aspas(const QString& nome)
{
    // Firebird stores a name of letters, digits, "_" and "$" that starts with a letter in upper
    // case, so quoting it as typed would make its case count. "cliente" becomes "CLIENTE" in
    // quotes, while "Nota Fiscal" keeps its case, and any inner quote is doubled.
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    QString n = nome;
    // a plain name is kept upper case by the database
    if (simples.match(n).hasMatch())
        n = n.toUpper();
    n.replace(u'"', QLatin1String("\"\""));
    return u'"' + n + u'"';
}

bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool iguais(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal whatever their types, and a null never equals a value, so setting a
    // field to or from null counts as a change.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

DataSetProvider::DataSetProvider(const BancoFirebird& db)
    : m_db(db)
{
}

BancoFirebird DataSetProvider::banco() const
{
    // Each call works on a copy of the provider's database, opened here; an ErroBanco from the
    // open is rethrown as ErroDataSet with the same message and cause.
    BancoFirebird db = Database();
    try {
        db.open();
    } catch (const ErroBanco& e) {
        throw ErroDataSet(e.mensagem(), e.causa());
    }
    return db;
}

void DataSetProvider::SetCommandText(const QString& sql)
{
    m_comando = sql;
    // The parameters parsed from the default command supply values that the client does not send
    // to Busca.
    m_params.ParseSQL(sql);
}

QString DataSetProvider::NomeTabela(const QString& sql)
{
    // Takes the name after the first FROM. A quoted name is taken as written between the quotes
    // ("Itens" gives Itens), and a plain one as typed (from cli gives cli); with no FROM the name
    // is empty.
    static const QRegularExpression re(QStringLiteral("\\bFROM\\s+(\"([^\"]+)\"|([A-Za-z0-9_$]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return {};
    return m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
}

DataPacket DataSetProvider::PacoteDaConsulta(Comando& q)
{
    const int n = q.colunas();
    DataPacket p;
    for (int i = 0; i < n; ++i) {
        FieldDef d = DefinicaoCampo(q.coluna(i));
        // a repeated column name gets a suffix
        for (int k = 1; p.indexOf(d.name) >= 0; ++k)
            d.name = q.coluna(i).nome + u'_' + QString::number(k);
        p.fields.append(d);
    }
    while (q.proxima()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (q.nulo(i)) {
                // A null column stores a QVariant made from tipoValor of the field's type instead
                // of the cursor's value, so every row keeps one entry per field.
                linha.append(QVariant(tipoValor(p.fields[i].type)));
                continue;
            }
            linha.append(q.valor(i));
        }
        p.rows.append(std::move(linha));
    }
    return p;
}

DataPacket DataSetProvider::Busca(const QString& comandoCliente, const ParamList& paramsCliente)
{
    // A blank client command falls back to the one set by SetCommandText.
    const QString sql = comandoCliente.trimmed().isEmpty() ? m_comando : comandoCliente;
    if (sql.trimmed().isEmpty())
        throw ErroDataSet(QStringLiteral("No SQL statement available"));
    try {
        Comando q(banco());
        q.prepara(sql);
        // Each parameter is looked up in the client's list first, then in the default command's,
        // and is bound as null when neither has it.
        q.vinculaTodos([&](const QString& nome) {
            if (const Param* p = paramsCliente.FindParam(nome))
                return p->Value();
            if (const Param* p2 = m_params.FindParam(nome))
                return p2->Value();
            return QVariant();
        });
        q.executa();
        return PacoteDaConsulta(q);
    } catch (const ErroBanco& e) {
        throw ErroDataSet(e.mensagem(), e.causa());
    }
}

std::vector<DataSetProvider::Resultado> DataSetProvider::Aplica(const ClientDataSet& ds,
                                                                const std::vector<Alteracao>& alteracoes,
                                                                int maxErros)
{
    // Holds one result per change, in the same order; changes not reached after a stop keep their
    // initial Resultado.
    std::vector<Resultado> resultados(alteracoes.size());
    m_ultimaChave = QVariant();
    const BancoFirebird db = banco();
    QString tabela = m_tabela;
    // The table comes from m_tabela; otherwise from the FROM of the dataset's command, or of the
    // provider's command when the dataset's is blank.
    if (tabela.isEmpty())
        tabela = NomeTabela(ds.CommandText().trimmed().isEmpty() ? m_comando : ds.CommandText());
    if (tabela.isEmpty())
        throw ErroDataSet(QStringLiteral("Unable to find table name"));
    const QString tabelaSql = aspas(tabela);

    // fields of the table: not calculated, not read from another table
    std::vector<const Field*> campos;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Field& f = ds.Fields(i);
        if (f.Kind() == FieldKind::Calculated)
            continue;
        // A field whose origin names another table is left out, while a field with no origin
        // counts as the table's.
        if (!f.Origin().isEmpty() && !mesmoNome(f.Origin(), tabela))
            continue;
        campos.push_back(&f);
    }

    std::map<QString, std::unique_ptr<Comando>> preparados;
    int erros = 0;
    for (size_t k = 0; k < alteracoes.size(); ++k) {
        const Alteracao& a = alteracoes[k];
        Resultado& res = resultados[k];

        QStringList partes;
        QVariantList valores;
        std::vector<const Field*> mudados;
        if (a.tipo == UpdateKind::Modify) {
            for (const Field* f : campos)
                if ((f->GetProviderFlags() & pfInUpdate) && !iguais(a.antigos->at(f->Index()), a.novos->at(f->Index())))
                    mudados.push_back(f);
            // A modification that changes no updatable field is reported as applied, and no
            // statement is run for it.
            if (mudados.empty()) {
                res.estado = Resultado::Aplicada;
                continue;
            }
        }

        QString sql;
        QString falhaMontagem;
        if (a.tipo == UpdateKind::Insert) {
            QStringList colunas, marcas;
            for (const Field* f : campos) {
                const QVariant& v = a.novos->at(f->Index());
                // Only updatable non-null values are inserted, which leaves the other columns to
                // the table's defaults; when there are none, DEFAULT VALUES is used.
                if ((f->GetProviderFlags() & pfInUpdate) && !v.isNull()) {
                    colunas.append(aspas(f->FieldName()));
                    marcas.append(QStringLiteral("?"));
                    valores.append(v);
                }
            }
            sql = colunas.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabelaSql)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(tabelaSql, colunas.join(QLatin1String(", ")), marcas.join(QLatin1String(", ")));
            if (!m_chaveGerada.isEmpty())
                sql += QLatin1String(" RETURNING ") + aspas(m_chaveGerada);
        } else {
            if (a.tipo == UpdateKind::Modify) {
                QStringList sets;
                for (const Field* f : mudados) {
                    sets.append(aspas(f->FieldName()) + QLatin1String(" = ?"));
                    valores.append(a.novos->at(f->Index()));
                }
                sql = QStringLiteral("UPDATE %1 SET %2").arg(tabelaSql, sets.join(QLatin1String(", ")));
            } else {
                sql = QStringLiteral("DELETE FROM %1").arg(tabelaSql);
            }
            // the record as it was read, by the update mode
            std::vector<const Field*> onde;
            for (const Field* f : campos) {
                const ProviderFlags fl = f->GetProviderFlags();
                const bool chave = fl & pfInKey;
                // Blob fields never take part as compared values, only as keys.
                const bool comparavel = (fl & pfInWhere) && !ehBlob(f->DataType());
                bool entra = false;
                // WhereKeyOnly matches by key fields only; WhereAll adds every comparable field;
                // WhereChanged adds only the comparable fields this change modifies.
                switch (m_modo) {
                case UpdateMode::WhereKeyOnly:
                    entra = chave;
                    break;
                case UpdateMode::WhereAll:
                    entra = chave || comparavel;
                    break;
                case UpdateMode::WhereChanged:
                    entra = chave
                        || (comparavel && std::find(mudados.begin(), mudados.end(), f) != mudados.end());
                    break;
                }
                if (entra)
                    onde.push_back(f);
            }
            // With no field to match by, the change is recorded as failed with this message, and
            // its statement is never prepared.
            if (onde.empty())
                falhaMontagem = QStringLiteral("Unable to find record. No key specified.");
            QStringList condicoes;
            for (const Field* f : onde) {
                const QVariant& v = a.antigos->at(f->Index());
                // An old null becomes IS NULL with no placeholder, so the values hold exactly one
                // entry per "?", in order: the SET values first, then the WHERE values.
                if (v.isNull()) {
                    condicoes.append(aspas(f->FieldName()) + QLatin1String(" IS NULL"));
                } else {
                    condicoes.append(aspas(f->FieldName()) + QLatin1String(" = ?"));
                    valores.append(v);
                }
            }
            sql += QLatin1String(" WHERE ") + condicoes.join(QLatin1String(" AND "));
        }

        QString erro = falhaMontagem;
        CausaErroBanco causa = CausaErroBanco::Outra;
        if (erro.isEmpty()) {
            // Statements are cached by their text for this call only, so changes that touch the
            // same fields share one prepared statement; AoPreparar hears each new text once.
            std::unique_ptr<Comando>& q = preparados[sql];
            if (!q) {
                q = std::make_unique<Comando>(db);
                if (AoPreparar)
                    AoPreparar(sql);
                try {
                    q->prepara(sql, false);
                } catch (const ErroBanco& e) {
                    erro = e.mensagem();
                    causa = e.causa();
                    // A failed prepare leaves no cache entry, so a later change with the same text
                    // tries to prepare it again.
                    q.reset();
                }
            }
            if (q) {
                try {
                    for (int i = 0; i < valores.size(); ++i)
                        q->vincula(i, valores[i]);
                    const int afetadas = q->executa();
                    // An update or delete that touches no row means the record is gone or its
                    // compared values changed since it was read.
                    if (a.tipo != UpdateKind::Insert && afetadas == 0) {
                        erro = QStringLiteral("Record not found or changed by another user");
                        causa = CausaErroBanco::AlteradoPorOutro;
                    }
                    // m_ultimaChave keeps the key of the last insert that returned one; fecha
                    // closes the returned row before the statement is reused.
                    if (a.tipo == UpdateKind::Insert && !m_chaveGerada.isEmpty() && q->proxima()) {
                        m_ultimaChave = q->valor(0);
                        q->fecha();
                    }
                } catch (const ErroBanco& e) {
                    erro = e.mensagem();
                    causa = e.causa();
                }
            }
        }
        if (erro.isEmpty()) {
            res.estado = Resultado::Aplicada;
            continue;
        }

        res.estado = Resultado::Falhou;
        res.erro = erro;
        res.causa = causa;
        ++erros;
        ResolverResponse resposta = ResolverResponse::Skip;
        if (OnUpdateError) {
            ErroReconcile e;
            e.message = erro;
            e.causa = causa;
            e.kind = a.tipo;
            // The handler gets every table field's name with its old and new values; a missing new
            // value is replaced by the old one, and a missing old value by null.
            for (const Field* f : campos) {
                e.fieldNames.append(f->FieldName());
                e.oldValues.append(a.antigos ? a.antigos->at(f->Index()) : QVariant());
                e.newValues.append(a.novos ? a.novos->at(f->Index()) : a.antigos->at(f->Index()));
            }
            OnUpdateError(e, a.tipo, resposta);
        }
        // The response starts as Skip, so without a handler the loop goes on. Abort stops it at
        // once; otherwise it stops when the failures exceed maxErros, and a negative maxErros
        // means no limit. With maxErros 0, the first failure ends the call.
        if (resposta == ResolverResponse::Abort || (maxErros >= 0 && erros > maxErros))
            break;
    }
    return resultados;
}

} // namespace vivez
